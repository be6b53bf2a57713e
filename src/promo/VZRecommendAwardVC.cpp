/*
 * Titles the reward page when its view loads, and builds that page with a back button and its
 * award type.
 */
#include "promo/VZRecommendAwardVC.h"

#include "ui/routes/VZPromoRoutes.h"

void VZRecommendAwardVC::viewDidLoad() {
  VZBaseVC::viewDidLoad();
  setTitle("推荐有奖");
}

std::shared_ptr<kit::ViewController> VZRoutes::recommendAward(int64_t awardType) {
  auto vc = kit::make<VZRecommendAwardVC>();
  vc->initWithShowBackButton(true);
  vc->setAwardType(awardType);
  return vc;
}
