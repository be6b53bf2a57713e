/*
 * Asks the search service for goods and, from the reply and the session state, sends the user to
 * the subscribe page, login, phone binding or the order page. Separately, scroll events are
 * measured against lastTurnOffset_ to decide when the button fades in or out, and a tap on the
 * button scrolls the list up. Callbacks that can outlive the screen hold it weakly and do nothing
 * once it is gone.
 */
#include <nlohmann/json.hpp>

#include "foundation/values/VZStringUtil.h"
#include "home/VZHomeVC.h"
#include "kit/controls/Button.h"
#include "kit/core/Guard.h"
#include "kit/graphics/Image.h"
#include "kit/system/Device.h"
#include "search/VZSearchService.h"
#include "service/session/GlobalDataModel.h"
#include "ui/routes/VZBookingRoutes.h"

// The at-home entry and the back-to-top button of the Home tab.

namespace {
constexpr double kDeadBand = 10;
}  // namespace

void VZHomeVC::loadSubscribeListForLocals() {
  // Cleared for each new attempt, since both callbacks below read it after the loading view is
  // gone and stop there if it was set meanwhile.
  cancelToHome = false;
  if (!checkNetWork()) {
    showNoNetTip();
    return;
  }
  showLoadingView(*this, std::string("加载中..."), true);
  auto weak = weakSelf<VZHomeVC>();
  searchService_->getCommonGoodsList(
      nlohmann::json::object(), false,
      [weak](const std::string&, const GoodsList& goods) {
        auto me = weak.lock();
        if (!me) return;
        hidLoadingView(*me);
        if (me->cancelToHome) return;
        if (!goods.empty()) {
          me->goIntoSubscribeToHomeVC(goods);
          return;
        }
        auto session = me->gdm() ? me->gdm() : GlobalDataModel::sharedInstance();
        if (!session->isLogin()) {
          me->showLoginVC(false);
        } else if (!VZStringUtil::shareInstance()->isNONil(me->mobile_phone())) {
          me->showBindingController();
        } else {
          me->goIntoOrderToHomeInfoVC();
        }
      },
      [weak](const std::optional<kit::Error>& error, const nlohmann::json& response) {
        auto me = weak.lock();
        if (!me) return;
        hidLoadingView(*me);
        if (me->cancelToHome) return;
        me->showNetWrokError(error, response);
      });
}

void VZHomeVC::goIntoSubscribeToHomeVC(const GoodsList& goods) {
  pushVC(VZRoutes::subscribeToHome(goods));
}

void VZHomeVC::goIntoOrderToHomeInfoVC() {
  pushVC(VZRoutes::orderToHomeInfo());
}

const std::shared_ptr<kit::Button>& VZHomeVC::toTopBtn() {
  if (!toTopBtn_) {
    const kit::Size size = view()->bounds().size;
    toTopBtn_ = kit::Button::buttonWithType(kit::ButtonType::Custom);
    // Sits 50 points in from the right and 99 up from the bottom: in a 375 by 667 view the origin
    // is (325, 568).
    toTopBtn_->setFrame({size.width - 50, size.height - 50 - 49, 41, 41});
    toTopBtn_->setImage(kit::Image::imageNamed("to_top.png"), kit::ControlStateNormal);
    toTopBtn_->addTarget(this, std::function<void()>(kit::guard(weakSelf<VZHomeVC>(), [this] { scrollToTop(); })),
                         kit::ControlEventTouchUpInside);
    toTopBtn_->setHidden(true);
    view()->addSubview(toTopBtn_);
  }
  view()->bringSubviewToFront(toTopBtn_);
  return toTopBtn_;
}

void VZHomeVC::showTopButton(bool show) {
  auto button = toTopBtn();
  // The animation's blocks hold the button weakly: a pending animation keeps nothing alive.
  std::weak_ptr<kit::Button> weak = button;
  if (show) {
    // Unhidden before the fade, because a hidden view would not show the alpha change. The
    // fade-out works the other way round and hides only in its completion.
    button->setHidden(false);
    kit::View::animateWithDuration(0.1, [weak] {
      if (auto b = weak.lock()) b->setAlpha(1);
    });
    return;
  }
  kit::View::animateWithDuration(
      0.1,
      [weak] {
        if (auto b = weak.lock()) b->setAlpha(0);
      },
      [weak](bool) {
        if (auto b = weak.lock()) b->setHidden(true);
      });
}

void VZHomeVC::scrollToTop() {
  if (homeCollectionView_) homeCollectionView_->setContentOffset({0, -64}, true);
}

void VZHomeVC::scrollViewDidScroll(kit::ScrollView& scrollView) {
  if (&scrollView != homeCollectionView_.get()) return;
  const double y = scrollView.contentOffset().y;
  // The anchor moves only when a turn counts, so slow drags add up. From an anchor of 0, y = 8
  // does nothing and y = 11 hides the button and becomes the anchor; y must then fall below 1 to
  // count as scrolling up.
  if (y - lastTurnOffset_ > kDeadBand) {
    lastTurnOffset_ = y;
    showTopButton(false);
  } else if (lastTurnOffset_ - y > kDeadBand) {
    lastTurnOffset_ = y;
    // The largest offset that still fills the screen: content 2000 high on a 667 screen gives
    // 1333. Scrolling up shows the button only between 100 and that value, so not near the top nor
    // while springing back from the end.
    const double bottom = scrollView.contentSize().height - kit::Screen::main().bounds().size.height;
    showTopButton(y > 100 && y < bottom);
  }
}
