/*
 * Puts a score header and a tab bar above four swipeable lists and keeps them in step. A tapped
 * tab scrolls the swipe view, and a finished swipe selects the matching tab. The lists are created
 * when their page is first asked for, with this page as their delegate. When one of them loads its
 * first page, it calls back here and the summary is requested again, so counts and grades are
 * renewed along with the rows. The summary request sends item_id_ while the lists send keyWord_,
 * so a caller has to set both, and the type, before the view loads.
 */
#include "evaluation/VZEvalutionVC.h"

#include <nlohmann/json.hpp>

#include "evaluation/VZEvalutionListVC.h"
#include "evaluation/VZEvalutionScoreView.h"
#include "foundation/values/VZIndex.h"
#include "foundation/values/VZStringUtil.h"
#include "foundation/values/VZSystemVersion.h"
#include "foundation/views/VZPlainView.h"
#include "kit/core/Guard.h"
#include "kit/screens/NavigationController.h"
#include "kit/system/Device.h"
#include "service/records/VZEvalutionItem.h"
#include "shop/VZShopService.h"

using json = nlohmann::json;

void VZEvalutionVC::viewDidLoad() {
  VZBaseVC::viewDidLoad();
  setTitle("用户评价");
  createModel();
  pageIndex_ = 0;
  const auto screen = kit::Screen::main().bounds().size;
  const double top = vzsystem::isSystem7OrLater() ? 64 : 44;
  // The 166 points are the score view's 122 and the tab bar's 44.
  headerView_ = vzview::filled({0, top, screen.width, 166}, kit::Color::clearColor());
  view()->addSubview(headerView_);
  scoreHeader_ = kit::make<VZEvalutionScoreView>();
  scoreHeader_->initWithFrame({0, 0, screen.width, 122});
  headerView_->addSubview(scoreHeader_);
  selectHeader_ = kit::make<VZMyVoucherSelectHeader>();
  selectHeader_->initWithFrame({0, 122, screen.width, 44}, {"全部", "好评", "中评", "差评"}, true);
  vzview::panel(*selectHeader_);
  selectHeader_->setZoomCurrentSelectedTitle(false);
  selectHeader_->setIsNeedLineView(true);
  selectHeader_->setDelegate(self<VZEvalutionVC>());
  headerView_->addSubview(selectHeader_);
  // Needs headerView_ to be in place, since the swipe view starts at its lower edge and is
  // inserted below it.
  createSwipeView();
  // Runs after the headers exist, because the reply writes straight into scoreHeader_ and
  // selectHeader_.
  getEvalutionInfo();
}

void VZEvalutionVC::createModel() {
  // Keeps the service made earlier, so calling this again before a request does no harm to it.
  if (shopService_) return;
  shopService_ = kit::make<VZShopService>();
  shopService_->init();
}

void VZEvalutionVC::createSwipeView() {
  const auto screen = kit::Screen::main().bounds().size;
  const double top = headerView_->frame().maxY();
  swipeView_ = kit::make<lq::SwipeView>();
  swipeView_->initWithFrame({0, top, screen.width, screen.height - top});
  swipeView_->setAlignment(lq::SwipeViewAlignment::Center);
  swipeView_->setPagingEnabled(true);
  swipeView_->setBackgroundColor(kit::Color::clearColor());
  swipeView_->setBounces(false);
  swipeView_->setDataSource(self<VZEvalutionVC>());
  swipeView_->setDelegate(self<VZEvalutionVC>());
  view()->insertSubviewBelow(swipeView_, headerView_);
  // Goes to the starting page with a duration of 0, so without a visible scroll.
  swipeView_->scrollToPage(pageIndex_, 0);
}

json VZEvalutionVC::getEvalutionParames() const {
  static const char* const kIdKeys[] = {"store_id", "goods_id", "coupons_id"};
  json parameters = json::object();
  // The type is the index into the key table; any other value leaves the parameters empty.
  if (evalutionType_ >= 0 && evalutionType_ < 3) parameters[kIdKeys[evalutionType_]] = item_id_;
  return parameters;
}

void VZEvalutionVC::getEvalutionInfo() {
  // Without an item id there is nothing to ask for, so it returns before the network check and
  // shows no tip.
  if (!VZStringUtil::shareInstance()->isNONil(item_id_)) return;
  if (!checkNetWork()) {
    showNoNetTip();
    return;
  }
  createModel();
  shopService_->setEvalutionType(static_cast<uint64_t>(evalutionType_));
  auto weak = weakSelf<VZEvalutionVC>();
  shopService_->getEvaluationInfo(
      getEvalutionParames(),
      kit::guard(weak,
                 [this](const std::string&, const std::shared_ptr<VZEvalutionItem>& summary) {
                   const auto counts = summary ? summary->evaluation_count : nullptr;
                   // Takes a pointer to the wanted field, so one place handles both a missing
                   // count record and an absent field; either gives 0.
                   const auto count = [&](std::optional<int64_t> evaluationCountItem::*field) -> long {
                     return counts ? static_cast<long>((*counts.*field).value_or(0)) : 0;
                   };
                   // The second argument is the tab's position and has to follow the order of the
                   // titles given in viewDidLoad.
                   selectHeader_->setNumber(count(&evaluationCountItem::all_count), 0, 1);
                   selectHeader_->setNumber(count(&evaluationCountItem::positive_count), 1, 1);
                   selectHeader_->setNumber(count(&evaluationCountItem::neutral_count), 2, 1);
                   selectHeader_->setNumber(count(&evaluationCountItem::bad_count), 3, 1);
                   const auto grades = summary ? summary->total_store_grade : nullptr;
                   // Works like count: without a summary, grades or the field itself, the score is
                   // 0.
                   const auto grade = [&](std::optional<double> evaluationGradeItem::*field) {
                     return grades ? (*grades.*field).value_or(0) : 0.0;
                   };
                   scoreHeader_->fillStoreViewWithColligateScore(grade(&evaluationGradeItem::average_grade),
                                                                 grade(&evaluationGradeItem::average_image_grade),
                                                                 grade(&evaluationGradeItem::average_punctual_grade),
                                                                 grade(&evaluationGradeItem::average_effect_grade),
                                                                 grade(&evaluationGradeItem::average_server_grade));
                 }),
      kit::guard(weak, [this](const std::optional<kit::Error>& error, const json& response) {
        auto nav = navigationController();
        // Shows the error only while a page of this class is the visible screen, so a late failure
        // does not appear over another one.
        if (nav && std::dynamic_pointer_cast<VZEvalutionVC>(nav->visibleViewController()))
          showNetWrokError(error, response);
      }));
}

// Called by a list when it starts its first page, including the first load of each newly created
// list.
bool VZEvalutionVC::reloadEvalutions() {
  getEvalutionInfo();
  return true;
}

void VZEvalutionVC::didSelectedItemIndex(long index) {
  // The tab bar is created before the swipe view, so a selection reported in between is ignored.
  if (swipeView_) swipeView_->scrollToPage(index, 0);
}

// Ignores the view offered for reuse: each list keeps its own view, so its rows are still there
// when the user swipes back.
std::shared_ptr<kit::View> VZEvalutionVC::viewForItemAtIndex(lq::SwipeView& swipeView, int64_t index,
                                                             std::shared_ptr<kit::View>) {
  if (!vzindex::within(lists_, index)) return nullptr;
  auto& list = lists_[static_cast<size_t>(index)];
  if (!list) {
    list = kit::make<VZEvalutionListVC>();
    // The page index doubles as the list kind: 0 asks for all, 1 for good, 2 for neutral and 3 for
    // bad, in the order of the tabs.
    list->initWithEvaltionType(static_cast<uint64_t>(evalutionType_), static_cast<uint64_t>(index));
    list->setDelegate(self<VZEvalutionVC>());
    // The delegate and the id are set before view() is first called, so loading started by the
    // view's creation finds them in place.
    list->setKeyWord(keyWord_);
    list->view()->setFrame({0, 0, swipeView.bounds().size.width, swipeView.bounds().size.height});
  }
  return list->view();
}

void VZEvalutionVC::swipeViewDidEndDecelerating(lq::SwipeView& swipeView) {
  // Brings the tab bar in line with the page on which the swipe came to rest.
  if (selectHeader_) selectHeader_->setSelectIndex(static_cast<long>(swipeView.currentPage()));
}
