/*
 * Builds the panel when the view loads and opens the next page on a tap. Both tiles come from one
 * local helper that ties a tile to a method of the page. The vouchers open at once, while the red
 * packets first check the login and then receive the user info held here.
 */
#include "promo/tickets/VZMyTicketViewController.h"

#include "foundation/images/UIImage+Extend.h"
#include "foundation/values/VZSystemVersion.h"
#include "foundation/views/UIColor+Hex.h"
#include "foundation/views/VZPlainView.h"
#include "kit/controls/Button.h"
#include "kit/system/Device.h"
#include "kit/views/Layer.h"
#include "kit/views/TapGestureRecognizer.h"
#include "promo/redpackets/VZMyRedPackedViewController.h"
#include "promo/tickets/VZCustomTicketView.h"
#include "service/session/GlobalDataModel.h"
#include "ui/controls/VZFeedViews.h"
#include "ui/routes/VZOrderRoutes.h"
#include "ui/routes/VZPromoRoutes.h"
#include "umeng/MobClick.h"

void VZMyTicketViewController::viewDidLoad() {
  VZBaseVC::viewDidLoad();
  addTicketView();
}

VZBaseVC::PageAppearance VZMyTicketViewController::pageAppearance() const {
  return {"进入我的卡券页面", "离开我的卡券页面"};
}

void VZMyTicketViewController::addTicketView() {
  setTitle("我的卡券");
  const double width = kit::Screen::main().bounds().size.width;
  // From system 7 on, a page's view reaches up under the status and navigation bars, 20 + 44 = 64
  // points. The panel thus starts at y = 74 there and at 10 on older systems.
  const double top = vzsystem::isSystem7OrLater() ? 64 : 0;
  auto panel = vzview::filled({10, top + 10, width - 20, 89}, kit::Color::whiteColor());
  panel->layer()->setCornerRadius(5);
  view()->addSubview(panel);
  const double panelWidth = panel->frame().width();

  auto weak = weakSelf<VZMyTicketViewController>();
  auto tile = [&](double y, const char* icon, const char* text, const kit::Rect& iconFrame,
                  void (VZMyTicketViewController::*action)()) {
    auto t = kit::make<VZCustomTicketView>();
    t->initWithFrame({0, y, panelWidth, 44}, resourceImage(icon, "png"), text, iconFrame);
    // The button covers much of the tile; with its interaction off, a touch on the text goes to
    // the tile, whose recognizer runs the action.
    t->textButton()->setUserInteractionEnabled(false);
    auto tap = kit::make<kit::TapGestureRecognizer>();
    // The weak reference keeps the recognizer from owning the page, which owns the tiles; a tap
    // that comes after the page has gone does nothing.
    tap->initWithTarget(this, [weak, action](kit::GestureRecognizer&) {
      if (auto page = weak.lock()) ((*page).*action)();
    });
    t->addGestureRecognizer(tap);
    panel->addSubview(t);
    return t;
  };
  couponsTile_ =
      tile(0, "userMyTicket@2x", "我的团购券", {10, 15, 16, 13}, &VZMyTicketViewController::enterMyTicketView);
  auto line = vzfeed::strip(panel, {0, 45, panelWidth, 1}, 0xEBEBEB);
  redPacketTile_ =
      tile(46, "userRedPacket@2x", "我的红包", {13, 13, 13, 16}, &VZMyTicketViewController::enterRedPacketView);
}

void VZMyTicketViewController::enterMyTicketView() {
  pushVC(VZRoutes::myCouponsList());
}

void VZMyTicketViewController::enterRedPacketView() {
  // A missing data model counts as logged out, so the login is asked for and the list is not
  // pushed.
  if (!gdm() || !gdm()->isLogin()) {
    showLoginVC(false);
    return;
  }
  auto list = kit::make<VZMyRedPackedViewController>();
  list->initWithShowBackButton(true, true, true);
  // Set before the push, so that the list already holds the user info when it comes on screen.
  list->setUserInfo(userInfo_);
  pushVC(list);
}

void VZMyTicketViewController::enterVipView(kit::Object*) {}
