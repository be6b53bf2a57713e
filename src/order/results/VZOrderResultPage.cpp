/*
 * Free functions do the common work of the result pages, which pass themselves in and keep all
 * state, such as the order, the shop and the table. Leaving is governed by three of them together:
 * the button replaces the back item, the swipe gesture is handed to the page's delegate, and that
 * delegate can refuse it through `gestureMayBegin`. The chat functions all rest on `isOwnShop`, so
 * the button's visibility and the tap follow the same test.
 */
#include "order/results/VZOrderResultPage.h"

#include <nlohmann/json.hpp>

#include "foundation/values/VZStringUtil.h"
#include "foundation/views/UIColor+Hex.h"
#include "foundation/views/VZCells.h"
#include "foundation/views/VZFont.h"
#include "foundation/views/VZPlainView.h"
#include "foundation/views/VZScreen.h"
#include "kit/controls/Button.h"
#include "kit/controls/Control.h"
#include "kit/controls/Label.h"
#include "kit/core/Notification.h"
#include "kit/lists/TableView.h"
#include "kit/screens/BarButtonItem.h"
#include "kit/screens/NavigationController.h"
#include "kit/screens/NavigationItem.h"
#include "kit/system/Device.h"
#include "kit/views/GestureRecognizer.h"
#include "order/results/VZOrderResultCell.h"
#include "order/results/VZOrderResultSectionHeaderView.h"
#include "service/orders/VZSubscribeDetailItem.h"
#include "service/records/VZShopProfileItem.h"
#include "service/records/VZUserInfoItem.h"
#include "service/session/GlobalDataModel.h"
#include "service/session/VZSessionNotifications.h"
#include "ui/VZRoutes.h"
#include "ui/base/VZBaseVC.h"
#include "ui/controls/VZFeedViews.h"
#include "ui/routes/VZChatRoutes.h"
#include "ui/routes/VZShopRoutes.h"

namespace vzresult {
namespace {

std::shared_ptr<kit::Label> footerLabel(const std::shared_ptr<kit::View>& footer, double y) {
  return vzfeed::label(footer, {15, y, vzscreen::width() - 30, 15}, 12, 0x999999);
}

}  // namespace

void setUpLeaveButton(VZBaseVC& page, const std::string& title, std::function<void()> action) {
  page.navigationItem()->setLeftBarButtonItem(nullptr);
  // Clearing the left item alone would let the navigation's standard back button show, so that is
  // hidden as well.
  page.navigationItem()->setHidesBackButton(true);
  auto button = kit::make<kit::BarButtonItem>();
  button->initWithTitle(title, kit::BarButtonItemStyle::Done, std::move(action));
  kit::TextAttributes attributes;
  attributes.foregroundColor = colorWithHex(0x666666);
  attributes.font = vzfont::appFont(15);
  button->setTitleTextAttributes(attributes, kit::ControlStateNormal);
  page.navigationItem()->setRightBarButtonItem(button);
}

void takeSwipeBack(VZBaseVC& page, std::weak_ptr<kit::GestureRecognizerDelegate> delegate) {
  VZRoutes::hidesTabBar(true, false);
  if (auto nav = page.navigationController()) {
    // The gesture belongs to the navigation controller, not to the page, so a page outside a
    // navigation gets only the tab bar hidden.
    if (const auto& gesture = nav->interactivePopGestureRecognizer()) gesture->setDelegate(std::move(delegate));
  }
}

bool gestureMayBegin(VZBaseVC& page, kit::GestureRecognizer& gesture) {
  auto nav = page.navigationController();
  // Compares identity, so every other gesture may begin, and without a navigation controller
  // nothing is refused.
  return !(nav && &gesture == nav->interactivePopGestureRecognizer().get());
}

void leaveToRoot(VZBaseVC& page) {
  if (auto nav = page.navigationController()) nav->popToRootViewControllerAnimated(true);
}

void reportLoadError(VZBaseVC& page, const std::optional<kit::Error>& error, const nlohmann::json& response) {
  auto nav = page.navigationController();
  // A load can fail after another screen has covered the page; the error is then dropped rather
  // than shown from a hidden page.
  if (nav && nav->visibleViewController().get() == &page) page.showNetWrokError(error, response);
}

std::shared_ptr<kit::TableView> addResultTable(VZBaseVC& page, std::weak_ptr<kit::TableViewDataSource> dataSource,
                                               std::weak_ptr<kit::TableViewDelegate> delegate,
                                               std::shared_ptr<kit::View> header) {
  const auto screen = kit::Screen::main().bounds().size;
  auto table = kit::make<kit::TableView>();
  // The 64 points left free on top are taken off the height too, so the table ends at the bottom
  // of the screen: 504 high on a screen of 568.
  table->initWithFrame({0, 64, screen.width, screen.height - 64}, kit::TableViewStyle::Grouped);
  table->setDataSource(std::move(dataSource));
  table->setDelegate(std::move(delegate));
  table->setShowsVerticalScrollIndicator(false);
  table->setShowsHorizontalScrollIndicator(false);
  table->setSeparatorStyle(kit::TableViewCellSeparatorStyle::None);
  table->setTableHeaderView(std::move(header));
  table->setContentInset({0, 0, 60, 0});
  page.view()->addSubview(table);
  return table;
}

std::shared_ptr<VZOrderResultCell> resultCell(kit::TableView& table, const std::string& prefix,
                                              const kit::IndexPath& ip) {
  // Section 1, row 2 gives the prefix followed by "12". The code row and the money rows therefore
  // do not trade cells, although they fill different parts of them.
  const std::string identifier = prefix + std::to_string(ip.section) + std::to_string(ip.row);
  auto cell = vzcells::reusable<VZOrderResultCell>(
      table, identifier, kit::TableViewCellStyle::Default,
      [&](VZOrderResultCell& made) { made.setSelectionStyle(kit::TableViewCellSelectionStyle::None); });
  return cell;
}

// A null order still gives a complete footer with both captions and no values. The number takes 15
// to 30 and the time 38 to 53 of the 60 points.
std::shared_ptr<kit::View> orderFooter(const std::shared_ptr<VZSubscribeDetailItem>& item) {
  static const VZSubscribeDetailItem kNone;
  const VZSubscribeDetailItem& o = item ? *item : kNone;
  const double w = vzscreen::width();
  auto footer = vzview::filled({0, 0, w, 60}, kit::Color::clearColor());
  vzfeed::strip(footer, {0, 0, w, 0.5}, 0xE5E5E5);
  const auto& util = *VZStringUtil::shareInstance();
  auto number = footerLabel(footer, 15);
  number->setText("订单号：" + (util.isNONil(o.order_id) ? *o.order_id : std::string()));
  auto time = footerLabel(footer, number->frame().maxY() + 8);
  std::optional<std::string> local;
  // Only a present time is converted; otherwise the caption stands alone.
  if (util.isNONil(o.create_time)) local = VZStringUtil::convertToUserDefaultTime(*o.create_time);
  time->setText("下单时间：" + local.value_or(""));
  return footer;
}

void openShop(VZBaseVC& page, const std::shared_ptr<VZSubscribeDetailItem>& order) {
  // A tap before the order has arrived does nothing.
  if (!order) return;
  page.pushVC(VZRoutes::store(order->store_id.value_or("(null)")));
}

bool isOwnShop(const std::shared_ptr<VZShopProfileItem>& shop) {
  const auto owner = shop ? shop->ownerItem : nullptr;
  const auto& gdm = *GlobalDataModel::sharedInstance();
  // The session keeps its user id as text, so an owner id of 42 is compared as "42". A shop not
  // yet loaded, an owner without an id or a logged-out user all give false.
  return owner && owner->user_id && gdm.isLogin() && gdm.userId() == std::to_string(*owner->user_id);
}

void offerChat(VZOrderResultSectionHeaderView& header, const std::shared_ptr<VZShopProfileItem>& shop) {
  // Sets the state both ways, so it can be run again after a login change and will show a button
  // it hid before. A header without the button is skipped.
  if (const auto& button = header.contactButton()) button->setHidden(isOwnShop(shop));
}

void followLogin(VZBaseVC& page, std::function<void()> offer) {
  auto& center = kit::NotificationCenter::defaultCenter();
  // One call covers both events, with a copy of `offer` for each; the page itself is the observer.
  for (const char* name : {vzsession::kLoginSuccess, vzsession::kLogOut})
    center.addObserver(&page, name, [offer](const kit::Notification&) { offer(); });
}

void chatWithOwner(VZBaseVC& page, const std::shared_ptr<VZShopProfileItem>& shop) {
  const auto owner = shop ? shop->ownerItem : nullptr;
  // Checked before the login, so nobody is sent to the login page for a chat that has no known
  // partner yet.
  if (!owner || !owner->user_id) return;
  // Has to come before the own-shop test, which is false for a logged-out user and would let the
  // chat open.
  if (!GlobalDataModel::sharedInstance()->isLogin()) {
    page.showLoginVC(false);
    return;
  }
  // The owner of the shop has nobody to ask there.
  if (isOwnShop(shop)) return;
  // The conversation is with the shop: its name, not its owner's own nickname, heads it.
  const auto& util = *VZStringUtil::shareInstance();
  const auto& title = util.isNONil(shop->store_name) ? shop->store_name : owner->user_nick();
  // The partner's id is the owner's number behind a "b", for example "b42". When neither the shop
  // nor its owner has a name, the title is empty.
  page.pushVC(VZRoutes::chat(1, "b" + std::to_string(*owner->user_id), util.isNONil(title) ? *title : std::string()));
}

}  // namespace vzresult
