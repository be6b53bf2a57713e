#pragma once

#include <memory>
#include <vector>

#include "kit/Forward.h"
#include "kit/lists/TableView.h"
#include "kit/views/View.h"

class VZGoodsDetailStoreRedViewDelegate;
class VZRedPacketItem;

// The sheet of a shop's red packets over a dimmed screen: "店铺红包", a close button and a table of
// one row per packet. It slides up from the bottom when shown and down again when hidden, then
// leaves the window. A tap on a row tells the delegate its index, whatever the row shows; the
// dimmed background and the close button hide the sheet and tell nobody.
class VZGoodsDetailStoreRedView : public kit::View, public kit::TableViewDataSource, public kit::TableViewDelegate {
 public:
  static constexpr double kSheetHeight = 244;
  static constexpr double kRowHeight = 50;
  static constexpr double kAnimationDuration = 0.3;

  // The frame is the whole screen.
  void initWithFrame(const kit::Rect& frame) override;
  void setUpStoreRedView();
  void assigmentStoreRedViewWith(const std::vector<std::shared_ptr<VZRedPacketItem>>& reds);
  // Adds the panel to the main window and slides the sheet up.
  void showStoreRedView();
  // Slides the sheet down and removes the panel when that ends.
  void hide();
  void cancleAction();
  void tapRemoveOfSelf();

  int64_t numberOfRowsInSection(kit::TableView&, int64_t section) override;
  std::shared_ptr<kit::TableViewCell> cellForRowAtIndexPath(kit::TableView& table, const kit::IndexPath& ip) override;
  std::optional<double> heightForRowAtIndexPath(kit::TableView&, const kit::IndexPath&) override;
  std::optional<double> heightForHeaderInSection(kit::TableView&, int64_t) override;
  std::optional<double> heightForFooterInSection(kit::TableView&, int64_t) override;
  std::shared_ptr<kit::View> viewForHeaderInSection(kit::TableView&, int64_t) override;
  std::shared_ptr<kit::View> viewForFooterInSection(kit::TableView&, int64_t) override;
  void didSelectRowAtIndexPath(kit::TableView& table, const kit::IndexPath& ip) override;

  std::shared_ptr<VZGoodsDetailStoreRedViewDelegate> delegate() const { return delegate_.lock(); }
  void setDelegate(std::weak_ptr<VZGoodsDetailStoreRedViewDelegate> d) { delegate_ = std::move(d); }
  const std::vector<std::shared_ptr<VZRedPacketItem>>& redDataArray() const { return redDataArray_; }
  const std::shared_ptr<kit::TableView>& storeRedTableView() const { return storeRedTableView_; }
  const std::shared_ptr<kit::Label>& titleLabel() const { return titleLabel_; }
  const std::shared_ptr<kit::Button>& cancleButton() const { return cancleButton_; }
  const std::shared_ptr<kit::View>& whiteBackView() const { return whiteBackView_; }
  const std::shared_ptr<kit::View>& blackView() const { return blackView_; }

 private:
  std::weak_ptr<VZGoodsDetailStoreRedViewDelegate> delegate_;
  std::vector<std::shared_ptr<VZRedPacketItem>> redDataArray_;
  std::shared_ptr<kit::TableView> storeRedTableView_;
  std::shared_ptr<kit::Label> titleLabel_;
  std::shared_ptr<kit::Button> cancleButton_;
  std::shared_ptr<kit::View> whiteBackView_, blackView_;
};
