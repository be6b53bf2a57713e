/*
 * Shows the user's balance in a header above two fixed rows. viewDidLoad builds the table and the
 * service, and viewWillAppear requests the balance on each appearance; the answer goes to the
 * header, not to the rows. Header buttons arrive as 0 or 1 and lead to recharge or withdraw, while
 * row taps lead to balanceDetail or balanceManage. Recharging and payment management must first
 * pass requireBoundPhone.
 */
#include "wallet/balance/VZMyBalanceVC.h"

#include <nlohmann/json.hpp>

#include "foundation/values/VZStringUtil.h"
#include "foundation/views/UIColor+Hex.h"
#include "foundation/views/UIViewController+HUD.h"
#include "foundation/views/VZFont.h"
#include "foundation/views/VZPlainView.h"
#include "foundation/views/VZScreenScale.h"
#include "kit/controls/AlertView.h"
#include "kit/controls/Button.h"
#include "kit/controls/ImageView.h"
#include "kit/controls/Label.h"
#include "kit/core/Guard.h"
#include "kit/lists/TableViewCell.h"
#include "kit/screens/BarButtonItem.h"
#include "kit/screens/NavigationItem.h"
#include "kit/system/Application.h"
#include "kit/system/Device.h"
#include "service/VZAnswer.h"
#include "service/session/GlobalDataModel.h"
#include "service/users/VZUserService.h"
#include "ui/VZRoutes.h"
#include "ui/routes/VZAccountRoutes.h"
#include "ui/routes/VZPromoRoutes.h"
#include "ui/routes/VZWalletRoutes.h"
#include "umeng/MobClick.h"
#include "wallet/VZWalletSettings.h"
#include "wallet/balance/VZBalanceDetailsVC.h"
#include "wallet/balance/VZMyBalanceHeader.h"
#include "wallet/balance/VZRechargeableCardsVC.h"
#include "wallet/password/VZPayManageVC.h"
#include "wallet/password/VZSetPayPasswordVC.h"

using json = nlohmann::json;

namespace {

constexpr double kTop = 64, kRowHeight = 44, kHeaderHeight = 210;
constexpr int kArrowTag = 102;

struct Row {
  const char* icon;
  const char* text;
};
// The order here is the row index that didSelectRowAtIndexPath tests, and cellForRowAtIndexPath
// admits just 0 and 1; a new or moved row needs those methods changed too.
constexpr Row kRows[] = {{"balance_detail", "余额明细"}, {"balance_manage", "支付管理"}};

}  // namespace

void VZMyBalanceVC::viewDidLoad() {
  VZTableBaseVC::viewDidLoad();
  setTitle("我的余额");
  // Has to come before the first loadData, which calls through userService().
  createModel();
  const auto size = view()->bounds().size;
  const auto& table = tableView();
  // The table starts 64 down and loses as much height, so both bottoms meet: a view 568 high gives
  // a table of 504.
  table->setFrame({0, kTop, size.width, size.height - kTop});
  table->setRowHeight(kRowHeight);
  table->setTableHeaderView(bHeader());
  // Gives the amount a value and a centred position until the first answer arrives.
  bHeader()->setMyBalance(0);
  table->setSeparatorStyle(kit::TableViewCellSeparatorStyle::SingleLine);
  table->setSeparatorColor(colorWithHex(0xDFDFDF));
  table->setSeparatorInset({0, 0, 0, 0});
  table->setLayoutMargins({0, 0, 0, 0});
  auto footer = kit::make<kit::View>();
  footer->initWithFrame({});
  table->setTableFooterView(footer);
  setShowTopBtn(false);
  createTicketButton();
}

// The wallet is where the user's cards and coupons are found too: "我的卡券" on the navigation bar
// opens their hub (the group-deal vouchers and the red packets).
void VZMyBalanceVC::createTicketButton() {
  ticketButton_ = kit::Button::buttonWithType(kit::ButtonType::Custom);
  ticketButton_->setFrame({0, 0, 70, 44});
  ticketButton_->setTitle(std::string("我的卡券"), kit::ControlStateNormal);
  ticketButton_->titleLabel()->setFont(vzfont::appFont(15));
  ticketButton_->setTitleColor(colorWithHex(0x666666), kit::ControlStateNormal);
  ticketButton_->setBackgroundColor(kit::Color::clearColor());
  ticketButton_->setContentHorizontalAlignment(kit::ControlContentHorizontalAlignment::Right);
  // The page keeps the button and the button keeps its action, so a strong reference here would
  // form a cycle.
  auto weak = weakSelf<VZMyBalanceVC>();
  ticketButton_->addTarget(
      this,
      [weak] {
        if (auto page = weak.lock()) page->myTickets();
      },
      kit::ControlEventTouchUpInside);
  auto item = kit::make<kit::BarButtonItem>();
  item->initWithCustomView(ticketButton_);
  navigationItem()->setRightBarButtonItem(item);
}

void VZMyBalanceVC::myTickets() {
  pushVC(VZRoutes::cardsAndCoupons(nullptr));
}

// An existing service is kept, so a second call, or one made after setUserService, changes
// nothing.
void VZMyBalanceVC::createModel() {
  if (!userService()) {
    auto service = kit::make<VZUserService>();
    service->init();
    setUserService(service);
  }
}

const std::shared_ptr<VZMyBalanceHeader>& VZMyBalanceVC::bHeader() {
  if (!bHeader_) {
    bHeader_ = kit::make<VZMyBalanceHeader>();
    bHeader_->initWithFrame({0, 0, kit::Screen::main().bounds().width(), kHeaderHeight});
    // The page owns the header and the header stores this block, hence the weak reference. The
    // numbers are those that buttonClicked sends.
    bHeader_->setBalanceOperation(kit::guard(weakSelf<VZMyBalanceVC>(), [this](int64_t operation) {
      if (operation == 0) recharge();
      if (operation == 1) withdraw();
    }));
  }
  return bHeader_;
}

VZBaseVC::PageAppearance VZMyBalanceVC::pageAppearance() const {
  return {"进入我的余额页面", "离开我的余额页面"};
}

void VZMyBalanceVC::viewWillAppear(bool animated) {
  VZTableBaseVC::viewWillAppear(animated);
  // Asked as the page begins to appear, not once its transition has ended: back from a recharge,
  // the amount on screen is out of date and the new one counts in while the page slides in.
  loadData();
}

void VZMyBalanceVC::loadData() {
  VZTableBaseVC::loadData();
  // Offline, no request is made: the user gets a tip, the load is ended as failed and the amount
  // stays as it was.
  if (!checkNetWork()) {
    showNoNetTip();
    loadDataFailWithHeader(true);
    return;
  }
  // Both callbacks end the load the same way. The failure one leaves the header alone, so the last
  // amount stays, whereas an answer without a readable balance counts to 0.
  auto weak = weakSelf<VZMyBalanceVC>();
  userService()->getUserBalanceSuccess(
      kit::guard(weak,
                 [this](const std::string&, const json& response) {
                   bHeader()->setMyBalanceFrom(vzanswer::member(vzanswer::member(response, "content"), "balance"));
                   tableView()->reloadData();
                   loadDataFinishWithHeader(true, nullptr);
                 }),
      kit::guard(weak,
                 [this](const std::optional<kit::Error>&, const json&) { loadDataFinishWithHeader(true, nullptr); }));
}

std::shared_ptr<kit::TableViewCell> VZMyBalanceVC::cellForRowAtIndexPath(kit::TableView& table,
                                                                         const kit::IndexPath& ip) {
  // What the rows share, arrow included, is set once when a cell is made. A reused cell gets just
  // a new icon and text, so arrows don't pile up in it.
  auto cell = table.dequeueReusableCellWithIdentifier(kCellIdentifier);
  if (!cell) {
    cell = kit::make<kit::TableViewCell>();
    cell->initWithStyle(kit::TableViewCellStyle::Default, kCellIdentifier);
    cell->setSelectionStyle(kit::TableViewCellSelectionStyle::None);
    cell->setBackgroundColor(kit::Color::whiteColor());
    cell->setLayoutMargins({0, 0, 0, 0});
    cell->setSeparatorInset({0, 0, 0, 0});
    cell->textLabel()->setFont(vzfont::appFont(14));
    cell->textLabel()->setTextColor(colorWithHex(0x333333));
    // Centred in the 44 point row, 12 + 20 + 12, and ending 5 points short of the table's right
    // edge.
    auto arrow =
        vzview::picture({table.frame().width() - 25, 12, 20, 20}, vzscreenscale::scaledResource("3tagMeRightArrow"));
    arrow->setTag(kArrowTag);
    cell->contentView()->addSubview(arrow);
  }
  // Keeps the lookup within the two entries of kRows; for another index the cell is returned
  // without a new icon or text.
  if (ip.row < 0 || ip.row > 1) return cell;
  const Row& row = kRows[ip.row];
  cell->imageView()->setImage(vzscreenscale::scaledResource(row.icon));
  cell->textLabel()->setText(row.text);
  return cell;
}

void VZMyBalanceVC::didSelectRowAtIndexPath(kit::TableView&, const kit::IndexPath& ip) {
  if (ip.row == 0) balanceDetail();
  if (ip.row == 1) balanceManage();
}

void VZMyBalanceVC::balanceDetail() {
  auto details = kit::make<VZBalanceDetailsVC>();
  details->initWithShowBackButton(true);
  pushVC(details);
}

// True lets the caller go on. Otherwise the tip and the binding page are shown and the caller
// drops its action; nothing here resumes it, so the user has to tap again after binding.
bool VZMyBalanceVC::requireBoundPhone() {
  const auto session = GlobalDataModel::sharedInstance();
  if (VZStringUtil::shareInstance()->isNONil(session->user_moible_phone())) return true;
  showErrorTip(*this, "请先绑定手机号");
  presentViewController(VZRoutes::bindPhone(), true);
  return false;
}

void VZMyBalanceVC::recharge() {
  if (!requireBoundPhone()) return;
  auto cards = kit::make<VZRechargeableCardsVC>();
  cards->initWithShowBackButton(true);
  pushVC(cards);
}

// If the session reports a payment password, the management page is pushed. If not, the page for
// setting one is presented in its own navigation controller, with this page as its weakly held
// delegate.
void VZMyBalanceVC::balanceManage() {
  if (!requireBoundPhone()) return;
  if (GlobalDataModel::sharedInstance()->user_finance_password_status()) {
    auto manage = kit::make<VZPayManageVC>();
    manage->initWithShowBackButton(true);
    pushVC(manage);
    return;
  }
  auto set = kit::make<VZSetPayPasswordVC>();
  set->initWithShowBackButton(true);
  set->setSetPayPasswordType(0);
  set->setDelegate(weakSelf<VZMyBalanceVC>());
  set->setIsPresent(true);
  presentViewController(VZRoutes::navigationController(set), true);
}

// Sends no withdrawal request but refers the user to the hotline, and so, unlike recharge, doesn't
// ask for a bound phone.
void VZMyBalanceVC::withdraw() {
  const std::string phone = vzwalletsettings::serviceHotline();
  auto alert = kit::make<kit::AlertView>();
  alert->initWithTitle("请拨打甲漆坊客服热线" + phone + "进行提现申请，我们将尽快为您处理", "", {}, std::nullopt, {});
  alert->addButtonWithTitle("确定", kit::AlertActionStyle::Cancel);
  // The number is captured by value because the tap comes after withdraw has returned and its
  // local is gone.
  alert->addButtonWithTitle("拨打电话", kit::AlertActionStyle::Default,
                            [phone] { kit::Application::sharedApplication().openURL("telprompt://" + phone); });
  alert->show();
}

// Presents the security question page in a navigation controller of its own, rather than pushing
// it, and returns true in every case.
bool VZMyBalanceVC::clickGotoSetSecurityVC() {
  presentViewController(VZRoutes::navigationController(VZRoutes::setSecurityQuestion()), true);
  return true;
}
