#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "kit/Forward.h"
#include "kit/lists/TableView.h"
#include "kit/views/View.h"
#include "ui/search/filterCellDelegate.h"

class SubscribeModeView;
class VZFlagItem;
class VZGoodsPromotionItem;
class VZfacetItem;

// The tag filter panel: a column of categories from the tag catalogue file (with an activities
// category made of goods promotions when there are any), the chosen category's tags as a two-column
// grid, optionally the two service-mode switches, and "重置" and "确定". The chosen tags are kept in
// `selectArray`, which the panel announces to its selection observer after every tag toggle and
// every reset (never for a preselection); "确定" stores the switches' mode and calls `handler`.
class VZFilterView : public kit::View,
                     public kit::TableViewDataSource,
                     public kit::TableViewDelegate,
                     public filterCellDelegate {
 public:
  using Selection = std::vector<std::shared_ptr<VZfacetItem>>;
  using SelectionObserver = std::function<void(const Selection& selectArray)>;
  using Handler = std::function<void(VZFilterView& panel)>;
  using ResetHandle = std::function<void(kit::Button& button)>;
  using ActivityBlock = std::function<void(const std::optional<std::string>& tagId)>;
  using Promotions = std::vector<std::shared_ptr<VZGoodsPromotionItem>>;

  static constexpr double kColumnWidth = 100, kCategoryHeight = 65;
  static constexpr long kRowTag = 4000, kCategoryTag = 5000;

  // Reads the catalogue and builds the panel, whose height then fits it; a null handler is not
  // stored.
  virtual void initWithFrame(const kit::Rect& frame, bool showSubscribeMode, Promotions activityArray, Handler handler);
  void initWithFrame(const kit::Rect& frame) override { initWithFrame(frame, false, {}, nullptr); }

  const std::vector<std::shared_ptr<VZFlagItem>>& flags() const { return flags_; }
  // The chosen tags of the normal categories, in the order they were chosen.
  const Selection& selectArray() const { return selectArray_; }
  // The one observer of `selectArray` (the key "_selectArray" of the owners); empty to stop.
  void setSelectionObserver(SelectionObserver observer) { selectionObserver_ = std::move(observer); }
  const std::vector<std::string>& selectTag() const { return selectTag_; }
  // Tag names shown as chosen when their category is on view.
  void setSelectTag(std::vector<std::string> names);
  const Promotions& activityArray() const { return activityArray_; }
  bool showSubscribeMode() const { return showSubscribeMode_; }
  // The confirmed service mode (1 at the shop, 2 at home, 3 both); 0 before a confirm or reset.
  int64_t subscribeMode() const { return subscribeMode_; }
  void setSubscribeMode(int64_t mode);
  // The switches' present mode.
  int64_t getSubscribeMode() const;
  int64_t currentIndex() const { return currentIndex_; }
  void setCurrentIndex(int64_t index);

  void setHandler(Handler h) { handler_ = std::move(h); }
  void setResethandle(ResetHandle h) { resethandle_ = std::move(h); }
  void setSelectActivityBlock(ActivityBlock b) { selectActivityBlock_ = std::move(b); }

  const std::shared_ptr<kit::View>& leftView() const { return leftView_; }
  const std::shared_ptr<kit::TableView>& tagTableView() const { return tagTableView_; }
  const std::shared_ptr<SubscribeModeView>& modeToStoreView() const { return modeToStoreView_; }
  const std::shared_ptr<SubscribeModeView>& modeToHomeView() const { return modeToHomeView_; }
  const std::shared_ptr<kit::Button>& reSetBtn() const { return reSetBtn_; }
  const std::shared_ptr<kit::Button>& sureBtn() const { return sureBtn_; }

  // The column buttons' action.
  void selectFilterIndex(kit::Button& button);
  // The action of "重置" and "确定".
  void sureBtnClick(kit::Button& button);
  // Empties the choice (announced), the preselection and the activity, both modes on.
  void resetFilterCondition();
  void parseJsonData();
  void setView();
  void parseToloadView();
  // The tag table's row height for the category on view.
  double tagRowHeight() const;

  void didSelectTag(VZfacetItem& tag) override;
  void didSelectActivityTag(const std::optional<std::string>& tagId) override;

  int64_t numberOfRowsInSection(kit::TableView& table, int64_t section) override;
  std::shared_ptr<kit::TableViewCell> cellForRowAtIndexPath(kit::TableView& table, const kit::IndexPath& ip) override;
  std::optional<double> heightForRowAtIndexPath(kit::TableView& table, const kit::IndexPath& ip) override;

 private:
  void announce();
  std::shared_ptr<VZFlagItem> shownCategory() const;

  std::vector<std::shared_ptr<VZFlagItem>> flags_;
  Selection selectArray_;
  SelectionObserver selectionObserver_;
  std::vector<std::string> selectTag_;
  Promotions activityArray_;
  bool showSubscribeMode_ = false;
  int64_t subscribeMode_ = 0;
  int64_t currentIndex_ = 0;
  kit::Color currentColor_;
  Handler handler_;
  ResetHandle resethandle_;
  ActivityBlock selectActivityBlock_;
  std::shared_ptr<kit::View> leftView_;
  std::shared_ptr<kit::View> perView_;
  std::shared_ptr<kit::TableView> tagTableView_;
  std::shared_ptr<SubscribeModeView> modeToStoreView_, modeToHomeView_;
  std::shared_ptr<kit::Button> reSetBtn_, sureBtn_;
};
