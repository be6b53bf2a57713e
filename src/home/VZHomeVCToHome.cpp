#include <nlohmann/json.hpp>

#include "foundation/values/VZStringUtil.h"
#include "home/VZHomeVC.h"
#include "kit/controls/Button.h"
#include "kit/core/Guard.h"
#include "kit/graphics/Image.h"
#include "kit/system/Device.h"
#include "search/VZSearchService.h"
#include "service/GlobalDataModel.h"
#include "ui/routes/VZBookingRoutes.h"

// The at-home entry and the back-to-top button of the Home tab.

namespace {
constexpr double kDeadBand = 10;
}  // namespace

void VZHomeVC::loadSubscribeListForLocals() {
  cancelToHome = false;
  if (!checkNetWork()) {
    showNoNetTip();
    return;
  }
  showLoadingView(*this, std::string("加载中..."), true);
  // The answer keeps the screen until it arrives.
  auto me = self<VZHomeVC>();
  searchService_->getCommonGoodsList(
      nlohmann::json::object(), false,
      [me](const std::string&, const GoodsList& goods) {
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
      [me](const std::optional<kit::Error>& error, const nlohmann::json& response) {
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
  if (show) {
    button->setHidden(false);
    kit::View::animateWithDuration(0.1, [button] { button->setAlpha(1); });
    return;
  }
  kit::View::animateWithDuration(
      0.1, [button] { button->setAlpha(0); }, [button](bool) { button->setHidden(true); });
}

void VZHomeVC::scrollToTop() {
  if (homeCollectionView_) homeCollectionView_->setContentOffset({0, -64}, true);
}

void VZHomeVC::scrollViewDidScroll(kit::ScrollView& scrollView) {
  if (&scrollView != homeCollectionView_.get()) return;
  const double y = scrollView.contentOffset().y;
  if (y - lastTurnOffset_ > kDeadBand) {
    lastTurnOffset_ = y;
    showTopButton(false);
  } else if (lastTurnOffset_ - y > kDeadBand) {
    lastTurnOffset_ = y;
    const double bottom = scrollView.contentSize().height - kit::Screen::main().bounds().size.height;
    showTopButton(y > 100 && y < bottom);
  }
}
