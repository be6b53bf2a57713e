#include "order/results/VZAddOrderSuccessVC.h"

#include <nlohmann/json.hpp>

#include "foundation/values/VZStringUtil.h"
#include "foundation/views/UIColor+Hex.h"
#include "foundation/views/UIViewController+HUD.h"
#include "foundation/views/VZFont.h"
#include "kit/controls/Control.h"
#include "kit/core/Guard.h"
#include "kit/screens/BarButtonItem.h"
#include "kit/screens/NavigationController.h"
#include "kit/screens/NavigationItem.h"
#include "kit/system/Device.h"
#include "order/results/VZAddOrderResultHeaderView.h"
#include "order/results/VZNewOrderResultVC.h"
#include "order/results/VZOrderResultCell.h"
#include "order/results/VZOrderResultSectionHeaderView.h"
#include "pay/VZPayService.h"
#include "service/orders/VZSubscribeDetailItem.h"
#include "service/records/VZShopProfileItem.h"
#include "service/records/VZUserInfoItem.h"
#include "service/session/GlobalDataModel.h"
#include "shop/VZShopService.h"
#include "ui/VZRoutes.h"
#include "ui/routes/VZChatRoutes.h"
#include "ui/routes/VZShopRoutes.h"
#include "umeng/MobClick.h"

using nlohmann::json;

void VZAddOrderSuccessVC::viewDidLoad() {
  VZBaseVC::viewDidLoad();
  setTitle("支付结果");
  createModels();
  getMyOrderDetail();
  navigationItem()->setLeftBarButtonItem(nullptr);
  navigationItem()->setHidesBackButton(true);
  auto done = kit::make<kit::BarButtonItem>();
  done->initWithTitle("完成", kit::BarButtonItemStyle::Done,
                      kit::guard(weakSelf<VZAddOrderSuccessVC>(), [this] { rightButtonAction(); }));
  kit::TextAttributes attributes;
  attributes.foregroundColor = colorWithHex(0x666666);
  attributes.font = vzfont::appFont(15);
  done->setTitleTextAttributes(attributes, kit::ControlStateNormal);
  navigationItem()->setRightBarButtonItem(done);
}

void VZAddOrderSuccessVC::createModels() {
  if (!payService_) payService_ = kit::make<VZPayService>();
  if (!shopService_) {
    shopService_ = kit::make<VZShopService>();
    shopService_->init();
  }
}

void VZAddOrderSuccessVC::viewWillAppear(bool animated) {
  VZBaseVC::viewWillAppear(animated);
  VZRoutes::hidesTabBar(true, false);
  if (auto nav = navigationController()) {
    if (const auto& gesture = nav->interactivePopGestureRecognizer())
      gesture->setDelegate(weakSelf<VZAddOrderSuccessVC>());
  }
  MobClick::beginLogPageView("进入加项订单成功页面");
}

void VZAddOrderSuccessVC::viewWillDisappear(bool animated) {
  VZBaseVC::viewWillDisappear(animated);
  MobClick::endLogPageView("离开加项订单成功页面");
}

bool VZAddOrderSuccessVC::gestureRecognizerShouldBegin(kit::GestureRecognizer& gesture) {
  auto nav = navigationController();
  return !(nav && &gesture == nav->interactivePopGestureRecognizer().get());
}

void VZAddOrderSuccessVC::rightButtonAction() {
  if (auto nav = navigationController()) nav->popToRootViewControllerAnimated(true);
}

void VZAddOrderSuccessVC::getMyOrderDetail() {
  showLoadingView(*this, "正在加载数据");
  const auto weak = weakSelf<VZAddOrderSuccessVC>();
  payService_->getMyOrderDetail(
      json{{"subscribe_id", subscribe_id_.value_or("")}},
      kit::guard(weak,
                 [this](const std::string&, const std::shared_ptr<VZSubscribeDetailItem>& detail) {
                   hidLoadingView(*this);
                   orderDetailItem_ = detail ? detail : kit::make<VZSubscribeDetailItem>();
                   getShopInfo();
                   setUpViews();
                 }),
      kit::guard(weak, [this](const std::optional<kit::Error>& error, const json& response) {
        hidLoadingView(*this);
        auto nav = navigationController();
        if (nav && nav->visibleViewController().get() == this) showNetWrokError(error, response);
      }));
}

void VZAddOrderSuccessVC::getShopInfo() {
  if (!orderDetailItem_->store_id) return;
  shopService_->getShopInformation(
      json{{"store_id", *orderDetailItem_->store_id}},
      kit::guard(weakSelf<VZAddOrderSuccessVC>(),
                 [this](const std::string&, const std::shared_ptr<VZShopProfileItem>& shop) { chatItem_ = shop; }),
      [](const std::optional<kit::Error>&, const json&) {});
}

void VZAddOrderSuccessVC::setUpViews() {
  const auto screen = kit::Screen::main().bounds().size;
  headerView_ = kit::make<VZAddOrderResultHeaderView>();
  headerView_->initWithFrame({0, 0, screen.width, 215});
  headerView_->configAddOrderHeaderViewWith(orderDetailItem_);
  resultTableView_ = kit::make<kit::TableView>();
  resultTableView_->initWithFrame({0, 64, screen.width, screen.height - 64}, kit::TableViewStyle::Grouped);
  resultTableView_->setDataSource(weakSelf<VZAddOrderSuccessVC>());
  resultTableView_->setDelegate(weakSelf<VZAddOrderSuccessVC>());
  resultTableView_->setShowsVerticalScrollIndicator(false);
  resultTableView_->setShowsHorizontalScrollIndicator(false);
  resultTableView_->setSeparatorStyle(kit::TableViewCellSeparatorStyle::None);
  resultTableView_->setTableHeaderView(headerView_);
  resultTableView_->setContentInset({0, 0, 60, 0});
  view()->addSubview(resultTableView_);
}

std::shared_ptr<kit::TableViewCell> VZAddOrderSuccessVC::cellForRowAtIndexPath(kit::TableView& table,
                                                                               const kit::IndexPath& ip) {
  const std::string identifier = "addOrderResultReuseIdentifier" + std::to_string(ip.section) + std::to_string(ip.row);
  auto cell = std::dynamic_pointer_cast<VZOrderResultCell>(table.dequeueReusableCellWithIdentifier(identifier));
  if (!cell) {
    cell = kit::make<VZOrderResultCell>();
    cell->initWithStyle(kit::TableViewCellStyle::Default, identifier);
    cell->setSelectionStyle(kit::TableViewCellSelectionStyle::None);
  }
  cell->configAddOrderCellWithOrderInfo(orderDetailItem_, ip);
  return cell;
}

std::shared_ptr<kit::View> VZAddOrderSuccessVC::viewForHeaderInSection(kit::TableView&, int64_t) {
  if (!sectionHeaderView_) {
    sectionHeaderView_ = kit::make<VZOrderResultSectionHeaderView>();
    sectionHeaderView_->initAddOrderResultWithFrame({0, 0, kit::Screen::main().bounds().size.width, 131},
                                                    orderDetailItem_);
    sectionHeaderView_->setBackgroundColor(kit::Color::whiteColor());
    sectionHeaderView_->setDelegate(weakSelf<VZAddOrderSuccessVC>());
  }
  return sectionHeaderView_;
}

std::shared_ptr<kit::View> VZAddOrderSuccessVC::viewForFooterInSection(kit::TableView&, int64_t) {
  return VZNewOrderResultVC::orderFooter(orderDetailItem_);
}

void VZAddOrderSuccessVC::clickShopIcon() {
  if (!orderDetailItem_) return;
  pushVC(VZRoutes::store(orderDetailItem_->store_id.value_or("(null)")));
}

void VZAddOrderSuccessVC::clickContactService() {
  const auto owner = chatItem_ ? chatItem_->ownerItem : nullptr;
  if (!owner || !owner->user_id) return;
  if (!GlobalDataModel::sharedInstance()->isLogin()) {
    showLoginVC(false);
    return;
  }
  const auto& util = *VZStringUtil::shareInstance();
  pushVC(VZRoutes::chat(1, "b" + std::to_string(*owner->user_id),
                        util.isNONil(owner->user_nick()) ? *owner->user_nick() : std::string()));
}
