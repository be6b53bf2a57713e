#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "kit/Forward.h"
#include "kit/lists/CollectionView.h"
#include "lq/Forward.h"
#include "lq/views/WaterfallLayout.h"
#include "ui/base/VZBaseVC.h"

class VZExchangeVC;
class VZPayService;
class VZRechargebleCardItem;

// "余额充值": the recharge cards on sale, one per row, 20 a page with pull-to-refresh and
// load-more. A card opens the recharge page; "兑换" on the navigation bar opens the redeem page
// (one page kept, with the code typed before); "充值说明" the recharge rules. Buying and redeeming
// need a session. `rechargeCardsFromType` travels on to the recharge success page.
class VZRechargeableCardsVC : public VZBaseVC,
                              public kit::CollectionViewDataSource,
                              public kit::CollectionViewDelegate,
                              public lq::WaterfallLayoutDelegate {
 public:
  static constexpr const char* kCellIdentifier = "cardsIdentifier";
  static constexpr const char* kHeaderIdentifier = "cardsHeaderIdentifier";
  static constexpr const char* kEmptyText = "暂时没有余额卡可以购买~~";
  static constexpr double kRowHeight = 48;

  // 1 when opened from a pay page: the recharge road returns to that page.
  int64_t rechargeCardsFromType() const { return rechargeCardsFromType_; }
  void setRechargeCardsFromType(int64_t type) { rechargeCardsFromType_ = type; }

  void viewDidLoad() override;
  void createModel() override;
  void viewWillAppear(bool animated) override;
  void viewWillDisappear(bool animated) override;
  void loadData() override;
  void loadMoreData() override;

  void exchangeCard();
  void showRechargeIntroduce();

  int64_t numberOfItemsInSection(kit::CollectionView&, int64_t) override;
  std::shared_ptr<kit::CollectionViewCell> cellForItemAtIndexPath(kit::CollectionView&, const kit::IndexPath&) override;
  std::shared_ptr<kit::CollectionReusableView> viewForSupplementaryElementOfKind(kit::CollectionView&,
                                                                                 const std::string& kind,
                                                                                 const kit::IndexPath&) override;
  void didSelectItemAtIndexPath(kit::CollectionView&, const kit::IndexPath&) override;
  kit::Size sizeForItemAtIndexPath(kit::CollectionView&, lq::WaterfallLayout&, const kit::IndexPath&) override;
  std::optional<int64_t> columnCountForSection(kit::CollectionView&, lq::WaterfallLayout&, int64_t) override {
    return 1;
  }
  std::optional<double> heightForHeaderInSection(kit::CollectionView&, lq::WaterfallLayout&, int64_t) override {
    return 38;
  }

  const std::vector<std::shared_ptr<VZRechargebleCardItem>>& cardsList() const { return cardsList_; }
  const std::shared_ptr<kit::CollectionView>& cardsCollectionView();
  const std::shared_ptr<kit::View>& headerView();
  const std::shared_ptr<kit::Button>& rightBtn();
  const std::shared_ptr<VZExchangeVC>& exchangeVC() const { return exchangeVC_; }
  const std::shared_ptr<lq::RefreshHeader>& refreshHeader() const { return header_; }
  const std::shared_ptr<lq::RefreshFooter>& refreshFooter() const { return footer_; }

 private:
  int64_t rechargeCardsFromType_ = 0;
  std::vector<std::shared_ptr<VZRechargebleCardItem>> cardsList_;
  std::shared_ptr<VZPayService> payService_;
  std::shared_ptr<kit::CollectionView> cardsCollectionView_;
  std::shared_ptr<lq::RefreshHeader> header_;
  std::shared_ptr<lq::RefreshFooter> footer_;
  std::shared_ptr<kit::View> headerView_;
  std::shared_ptr<kit::Button> rightBtn_;
  std::shared_ptr<VZExchangeVC> exchangeVC_;
};
