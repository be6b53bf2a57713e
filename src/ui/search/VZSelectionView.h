#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "kit/Forward.h"
#include "kit/lists/TableView.h"
#include "kit/views/View.h"
#include "ui/search/SelectionViewDataSource.h"

// The bar of titled buttons over a result list: one button per title, an underline that slides
// to the chosen one, optional arrow icons, a last button whose arrow turns between two price
// orders, and for a button whose data source offers rows a drop-down list under the bar over a
// dimmed backdrop in `mSuperView`. A first button with an icon is the city button: it only opens
// and closes its list, and is never the chosen one. Button i has the tag 3000 + i, its arrow
// 4000 + i.
class VZSelectionView : public kit::View, public kit::TableViewDataSource, public kit::TableViewDelegate {
 public:
  static constexpr long kButtonTag = 3000;
  static constexpr long kArrowTag = 4000;
  static constexpr double kRowHeight = 44;
  // The top of the bar below its screen's top edge, where the list is placed under it.
  static constexpr double kBarTop = 64;

  // The last title starts chosen and current; owners then choose their first button with
  // `setCurrentExtendSection`.
  virtual void initWithFrame(const kit::Rect& frame, const std::vector<std::string>& titles,
                             std::weak_ptr<SelectionViewDataSource> dataSource,
                             std::weak_ptr<SelectionViewDelegate> delegate);

  std::shared_ptr<SelectionViewDataSource> dataSource() const { return dataSource_.lock(); }
  std::shared_ptr<SelectionViewDelegate> delegate() const { return delegate_.lock(); }
  // The view that receives the backdrop and the list (the owner's screen view; not retained).
  std::shared_ptr<kit::View> mSuperView() const { return mSuperView_.lock(); }
  void setMSuperView(std::weak_ptr<kit::View> v) { mSuperView_ = std::move(v); }

  const std::vector<std::string>& titlesArray() const { return titlesArray_; }
  const std::vector<std::shared_ptr<kit::Button>>& buttons() const { return buttons_; }
  const std::vector<kit::Rect>& floatViewOffsets() const { return floatViewOffsets_; }
  const std::shared_ptr<kit::ImageView>& floatView() const { return floatView_; }
  int64_t currentExtendSection() const { return currentExtendSection_; }
  // Makes a section current and chooses its button as a tap would; nothing when either the
  // current or the given section is not a button's index.
  void setCurrentExtendSection(int64_t section);
  // The price order of the last button: 3 at rest, 4 while its arrow is turned.
  int32_t priceMode() const { return priceMode_; }
  int64_t levelOneSelected() const { return levelOneSelected_; }
  double origionWidth() const { return origionWidth_; }
  // The open list and its backdrop, null while none is open.
  const std::shared_ptr<kit::TableView>& mTableView() const { return mTableView_; }
  // The chosen button.
  const std::shared_ptr<kit::Button>& selectedButton() const { return perBtn_; }

  // Every title button's action.
  void didSelectedIndex(kit::Button& button);
  // Chooses a button or acts on the chosen one; true when a different button became chosen.
  bool selectIndex(kit::Button& button);
  void cityButtonClick(kit::Button& button);
  void showChooseListViewInSection(int64_t section, int64_t choosedIndex);
  void hideExtendedChooseView();
  void showListView(bool show);
  // Shows a text on the current section's button (cut to 3 characters and "..." beyond 4) with its
  // arrow behind it, in the closed look; reports nothing.
  void hideExtendedChooseViewWithSelectedString(const std::string& text);

  // The drop-down list.
  int64_t numberOfRowsInSection(kit::TableView& table, int64_t section) override;
  std::shared_ptr<kit::TableViewCell> cellForRowAtIndexPath(kit::TableView& table, const kit::IndexPath& ip) override;
  void didSelectRowAtIndexPath(kit::TableView& table, const kit::IndexPath& ip) override;

 private:
  std::shared_ptr<kit::Button> buttonAt(int64_t section) const;
  std::shared_ptr<kit::ImageView> arrowAt(int64_t section) const;
  int64_t listRows(int64_t section) const;
  // Puts a section's arrow behind a text shown on its button.
  void moveArrowBehindText(int64_t section, const std::string& text);

  std::weak_ptr<SelectionViewDataSource> dataSource_;
  std::weak_ptr<SelectionViewDelegate> delegate_;
  std::weak_ptr<kit::View> mSuperView_;
  std::vector<std::string> titlesArray_;
  std::vector<std::shared_ptr<kit::Button>> buttons_;
  std::vector<kit::Rect> floatViewOffsets_;
  std::shared_ptr<kit::ImageView> floatView_;
  int64_t currentExtendSection_ = 0;
  int32_t priceMode_ = 3;
  int64_t levelOneSelected_ = 0, levelTwoSelected_ = 0;
  double origionWidth_ = 0;
  std::shared_ptr<kit::TableView> mTableView_;
  std::shared_ptr<kit::View> mTableBaseView_;
  std::shared_ptr<kit::Button> perBtn_;
  std::shared_ptr<kit::Button> cityBtn_;
  bool animating_ = false;
};
