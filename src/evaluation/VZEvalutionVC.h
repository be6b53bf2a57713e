#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>

#include "evaluation/VZEvalutionListVCDelegate.h"
#include "lq/views/SwipeView.h"
#include "ui/base/VZBaseVC.h"
#include "ui/controls/VZMyVoucherSelectHeader.h"

class VZEvalutionListVC;
class VZEvalutionScoreView;
class VZShopService;

// The "用户评价" page of one shop, goods or group deal (`evalutionType` 0, 1 or 2): the score
// header, the four tabs "全部", "好评", "中评" and "差评" with their counts, and the four lists
// side by side in a swipe view.
class VZEvalutionVC : public VZBaseVC,
                      public VZEvalutionListVCDelegate,
                      public selectedHeaderDelegate,
                      public lq::SwipeViewDataSource,
                      public lq::SwipeViewDelegate {
 public:
  void viewDidLoad() override;
  void createModel() override;

  // Asks for the summary: the counts and the average grades.
  void getEvalutionInfo();
  // The summary's parameters: the item id under the type's key.
  nlohmann::json getEvalutionParames() const;

  bool reloadEvalutions() override;
  bool onEvalutionListIndexClick(const std::shared_ptr<kit::Object>&) override { return true; }
  void didSelectedItemIndex(long index) override;

  int64_t numberOfItemsInSwipeView(lq::SwipeView&) override { return 4; }
  std::shared_ptr<kit::View> viewForItemAtIndex(lq::SwipeView& swipeView, int64_t index,
                                                std::shared_ptr<kit::View> reusingView) override;
  void swipeViewDidEndDecelerating(lq::SwipeView& swipeView) override;

  int64_t evalutionType() const { return evalutionType_; }
  void setEvalutionType(int64_t type) { evalutionType_ = type; }
  const std::string& keyWord() const { return keyWord_; }
  void setKeyWord(std::string keyWord) { keyWord_ = std::move(keyWord); }
  const std::string& item_id() const { return item_id_; }
  void setItem_id(std::string id) { item_id_ = std::move(id); }

  const std::shared_ptr<VZShopService>& shopService() const { return shopService_; }
  int64_t pageIndex() const { return pageIndex_; }
  const std::shared_ptr<kit::View>& headerView() const { return headerView_; }
  const std::shared_ptr<VZEvalutionScoreView>& scoreHeader() const { return scoreHeader_; }
  const std::shared_ptr<VZMyVoucherSelectHeader>& selectHeader() const { return selectHeader_; }
  const std::shared_ptr<lq::SwipeView>& swipeView() const { return swipeView_; }
  // allList, positiveList, neutralList and badList; none until their page is first shown.
  const std::array<std::shared_ptr<VZEvalutionListVC>, 4>& lists() const { return lists_; }

 private:
  void createSwipeView();

  int64_t evalutionType_ = 0;
  std::string keyWord_, item_id_;
  std::shared_ptr<VZShopService> shopService_;
  int64_t pageIndex_ = 0;
  std::shared_ptr<kit::View> headerView_;
  std::shared_ptr<VZEvalutionScoreView> scoreHeader_;
  std::shared_ptr<VZMyVoucherSelectHeader> selectHeader_;
  std::shared_ptr<lq::SwipeView> swipeView_;
  std::array<std::shared_ptr<VZEvalutionListVC>, 4> lists_;
};
