/*
 * Loads the goods of an order as a snapshot and shows them in a table under a fading custom top
 * bar. viewDidLoad sends the snapshot request; its reply stores the goods in sections_, builds the
 * views from them and then starts the requests for evaluations, red packets and the shop's score.
 * Table questions are passed on to sections_, which holds the goods and the loaded data, while
 * this page owns the views and the bars. Until the snapshot arrives there is no table and no
 * custom bar, so code that can run earlier checks for them.
 */
#include "order/VZOrderGoodsDetailShotVC.h"

#include <algorithm>
#include <cfloat>
#include <nlohmann/json.hpp>

#include "foundation/values/VZStringUtil.h"
#include "foundation/views/UIColor+Hex.h"
#include "foundation/views/UIViewController+HUD.h"
#include "foundation/views/VZFont.h"
#include "foundation/views/VZLabel.h"
#include "foundation/views/VZPlainView.h"
#include "kit/controls/Button.h"
#include "kit/controls/Label.h"
#include "kit/core/Guard.h"
#include "kit/screens/NavigationBar.h"
#include "kit/screens/NavigationController.h"
#include "kit/system/Device.h"
#include "kit/views/Layer.h"
#include "lq/Convert.h"
#include "pay/VZPayService.h"
#include "service/orders/VZSubscribeListItem.h"
#include "service/records/VZEvalutionItem.h"
#include "service/records/VZMantleStoreItem.h"
#include "shop/VZShopService.h"
#include "ui/VZRoutes.h"
#include "ui/routes/VZGoodsRoutes.h"
#include "umeng/MobClick.h"

using nlohmann::json;

namespace {

constexpr double kNavHeight = 64;
constexpr double kBottomBarHeight = 50;

std::shared_ptr<kit::View> blankView(double width, double height) {
  return vzview::filled({0, 0, width, height}, kit::Color::clearColor());
}

// The width of a text of the bottom bar, measured on one line 15 points high.
double barTextWidth(const std::string& text) {
  return VZStringUtil::getSizeWith(text, vzfont::appFont(13), {FLT_MAX, 15}).width;
}

}  // namespace

VZOrderGoodsDetailShotVC::~VZOrderGoodsDetailShotVC() {
  // The table is null when no snapshot ever arrived. Otherwise the observer registered under this
  // page is removed before the page goes.
  if (contentTableView_) contentTableView_->removeContentOffsetObserver(this);
}

void VZOrderGoodsDetailShotVC::viewDidLoad() {
  VZBaseVC::viewDidLoad();
  // Comes first because shopService() below takes its service from sections_.
  sections_->createServices();
  sections_->clearStoreRedArray();
  auto weak = weakSelf<VZOrderGoodsDetailShotVC>();
  // The page owns sections_, which keeps this handler, so a strong reference here would form a
  // cycle and neither would be freed.
  sections_->setFailureHandler([weak](const std::optional<kit::Error>& error, const json& response) {
    if (auto self = weak.lock()) self->reportFailure(error, response);
  });
  sections_->setRedPacketsHandler([weak] {
    auto self = weak.lock();
    if (!self) return;
    // Uses the head view and the table without a check, so it must not run before
    // setUpGoodsDetailViews. The snapshot callback keeps that order by calling checkStoreHasRed
    // after the build. The changed head view is then handed to the table again.
    VZRoutes::goodsShotTopViewAddRedPackets(*self->goodsDetailTopView_, self->storeRedArray());
    self->contentTableView_->beginUpdates();
    self->contentTableView_->setTableHeaderView(self->goodsDetailTopView_);
    self->contentTableView_->endUpdates();
  });
  // With no order id nothing is requested or built, and the system bar stays visible.
  if (!VZStringUtil::shareInstance()->isNONil(orderID_)) return;

  showLoadingView(*this, std::string("正在加载数据"));
  shopService()->getGoodsSnapshot(
      json{{"order_id", *orderID_}},
      [weak](const std::string&, const VZShopService::Snapshot& snapshot) {
        auto self = weak.lock();
        if (!self) return;
        hidLoadingView(*self);
        // The system bar disappears only now, when the custom bar is about to replace it. While
        // loading, or after a failed request, it is still there.
        if (auto nav = self->navigationController()) nav->navigationBar()->setAlpha(0);
        const auto* goods = std::get_if<std::shared_ptr<VZSubscribeListItem>>(&snapshot);
        const auto& sections = self->sections_;
        // A reply holding another alternative, or a null pointer, becomes an empty item, so the
        // page is still built and goodsItem() is not null.
        sections->setGoodsItem(goods && *goods ? *goods : kit::make<VZSubscribeListItem>());
        // Must follow setGoodsItem, since the head view and the bottom bar read the goods while
        // they are being built.
        self->setUpGoodsDetailViews();
        sections->getEvalutionCountOfGoods();
        sections->getOneGoodsEvaluation();
        self->checkStoreHasRed();
        sections->getStoreScore();
      },
      [weak](const std::optional<kit::Error>& error, const json& response) {
        auto self = weak.lock();
        if (!self) return;
        hidLoadingView(*self);
        self->showNetWrokError(error, response);
      });
}

void VZOrderGoodsDetailShotVC::viewWillAppear(bool animated) {
  VZBaseVC::viewWillAppear(animated);
  MobClick::beginLogPageView("进入预约款型详情页");
  VZRoutes::hidesTabBar(true, true);
  // Back from a page pushed over it, the built snapshot shows its own bar again, not the system's.
  if (auto nav = navigationController(); nav && contentTableView_) nav->navigationBar()->setAlpha(0);
  if (customNavView_) customNavView_->applyStatusBarStyle(*this);
}

void VZOrderGoodsDetailShotVC::viewWillDisappear(bool animated) {
  VZBaseVC::viewWillDisappear(animated);
  // The navigation bar is shared with the other pages of the stack, so its alpha has to be put
  // back before they show.
  if (auto nav = navigationController()) nav->navigationBar()->setAlpha(1);
  VZOrderDetailCustomNavView::restoreStatusBarStyle();
  MobClick::endLogPageView("离开预约款型详情页");
}

// Building.

void VZOrderGoodsDetailShotVC::setUpGoodsDetailViews() {
  // A second call does nothing, which keeps the views and the scroll observer from being added
  // twice.
  if (contentTableView_) return;
  const auto screen = kit::Screen::main().bounds().size;
  const double w = screen.width, h = screen.height;
  const auto me = self<VZOrderGoodsDetailShotVC>();

  // The head is as high as the screen is wide plus 120: a width of 375 gives 495.
  goodsDetailTopView_ = VZRoutes::goodsShotTopView({0, 0, w, w + 120}, goodsItem());

  auto weak = weakSelf<VZOrderGoodsDetailShotVC>();
  // The table stops above the bottom bar: on a screen 667 high it gets 617.
  contentTableView_ = sections_->makeTable(me, *view(), {0, 0, w, h - kBottomBarHeight}, 0xDFDFDF, goodsDetailTopView_,
                                           [weak](double y) {
                                             if (auto self = weak.lock()) self->contentOffsetChanged(y);
                                           });

  customNavView_ = kit::make<VZOrderDetailCustomNavView>();
  customNavView_->initWithFrame({0, 0, w, kNavHeight});
  customNavView_->setDelegate(std::dynamic_pointer_cast<VZOrderDetailCustomNavViewDelegate>(me));
  customNavView_->shareButton()->setHidden(true);
  customNavView_->toolbarView()->setAlpha(0);
  customNavView_->backButton()->setAccessibilityLabel("返回");
  // Added after the table, so it lies on top of the scrolling content.
  view()->addSubview(customNavView_);
  // Sets the bar's first state, as no scrolling has happened yet that would do it.
  contentOffsetChanged(contentTableView_->contentOffset().y);

  addBottomBar(w, h);
}

void VZOrderGoodsDetailShotVC::addBottomBar(double w, double h) {
  bottomView_ = vzview::filled({0, h - kBottomBarHeight, w, kBottomBarHeight}, kit::Color::whiteColor());
  bottomView_->layer()->setBorderWidth(0.5);
  bottomView_->layer()->setBorderColor(colorWithHex(0xCDCDCD));
  view()->addSubview(bottomView_);

  const auto font = vzfont::appFont(13);
  const std::string tip = "您当前查看的是款式信息快照，";
  // The label is as wide as its text, so the button, which starts at its right edge, reads on as
  // the same line. Its y is (50 - 15) / 2 = 17.5.
  tipLabel_ = vzlabel::make({15, (kBottomBarHeight - 15) / 2, barTextWidth(tip), 15}, font, colorWithHex(0x333333));
  tipLabel_->setText(tip);
  bottomView_->addSubview(tipLabel_);

  // The status chooses the title and the colour only; the tap is connected in both cases.
  const bool onSale = goodsItem() && goodsItem()->status;
  const std::string title = onSale ? "点击查看最新详情" : "该产品已下架";
  detailButton_ = kit::Button::buttonWithType(kit::ButtonType::Custom);
  detailButton_->setFrame({tipLabel_->frame().maxX(), 6, barTextWidth(title), 40});
  detailButton_->setTitle(title, kit::ControlStateNormal);
  detailButton_->setTitleColor(colorWithHex(onSale ? 0xFF4770 : 0x999999), kit::ControlStateNormal);
  detailButton_->titleLabel()->setFont(font);
  auto weak = weakSelf<VZOrderGoodsDetailShotVC>();
  detailButton_->addTarget(
      this,
      [weak] {
        if (auto self = weak.lock()) self->enterNewGoodsDetail();
      },
      kit::ControlEventTouchUpInside);
  bottomView_->addSubview(detailButton_);
}

// The requests that follow the snapshot.

std::optional<std::string> VZOrderGoodsDetailShotVC::goodsIdText() const {
  const auto& goods = goodsItem();
  if (!goods || !goods->goods_id) return std::nullopt;
  return std::to_string(*goods->goods_id);
}

// Gives nullopt when the goods, the shop or the shop's id is missing; a value therefore means that
// the whole chain can be dereferenced.
std::optional<std::string> VZOrderGoodsDetailShotVC::storeIdText() const {
  const auto& goods = goodsItem();
  if (!goods || !goods->store_info || !goods->store_info->store_id) return std::nullopt;
  return std::to_string(*goods->store_info->store_id);
}

// Tests the type of the visible screen, not its identity, so another snapshot page on top counts
// as well. Without a navigation controller the answer is false.
bool VZOrderGoodsDetailShotVC::isShotPageVisible() const {
  auto nav = navigationController();
  return nav && std::dynamic_pointer_cast<VZOrderGoodsDetailShotVC>(nav->visibleViewController());
}

// Failures reported by sections_ are dropped while a different kind of page is visible. A failed
// snapshot request does not pass through here and is shown directly.
void VZOrderGoodsDetailShotVC::reportFailure(const std::optional<kit::Error>& error, const json& response) {
  if (isShotPageVisible()) showNetWrokError(error, response);
}

void VZOrderGoodsDetailShotVC::checkStoreHasRed() {
  // This check is what makes the dereferences in the request below valid. If the request itself
  // fails, the page just stays without red packets.
  if (!storeIdText()) return;
  auto weak = weakSelf<VZOrderGoodsDetailShotVC>();
  shopService()->checkStoreRedPackets(
      json{{"store_id", *goodsItem()->store_info->store_id}},
      [weak](const std::string&, const json& response) {
        auto self = weak.lock();
        if (!self) return;
        // The content is turned into text and then read as an integer; a missing content counts as
        // null. Only the result 1 leads to the second request.
        const auto has = lq::convert::integerFromText(lq::convert::describe(response.value("content", json())));
        if (has == 1) self->sections_->getStoreRedPackets();
      },
      [](const std::optional<kit::Error>&, const json&) {});
}

// Taps and scrolling.

void VZOrderGoodsDetailShotVC::clickBackButton() {
  goBack();
}

void VZOrderGoodsDetailShotVC::clickShareButton() {}

void VZOrderGoodsDetailShotVC::clickMoreArea() {
  sections_->toggleMoreArea();
}

void VZOrderGoodsDetailShotVC::enterNewGoodsDetail() {
  // A missing id is passed to the route as the text "(null)".
  const auto describe = [](const std::optional<std::string>& id) { return id.value_or("(null)"); };
  pushVC(VZRoutes::goods(describe(goodsIdText()), describe(storeIdText())));
}

void VZOrderGoodsDetailShotVC::contentOffsetChanged(double y) {
  // The table can report an offset before the custom bar exists, because setUpGoodsDetailViews
  // makes the table first.
  if (!customNavView_) return;
  customNavView_->followContentOffset(y, VZOrderDetailCustomNavView::Fade::FaceAndBack);
  customNavView_->applyStatusBarStyle(*this);
}

// The table.

int64_t VZOrderGoodsDetailShotVC::numberOfSectionsInTableView(kit::TableView&) {
  // The count is fixed here while rows and heights come from sections_, so the two must agree.
  return 3;
}

int64_t VZOrderGoodsDetailShotVC::numberOfRowsInSection(kit::TableView&, int64_t section) {
  return sections_->numberOfRowsInSection(section);
}

std::shared_ptr<kit::TableViewCell> VZOrderGoodsDetailShotVC::cellForRowAtIndexPath(kit::TableView& table,
                                                                                    const kit::IndexPath& ip) {
  const auto row = sections_->rowAt(ip);
  auto data = sections_->rowData(row);
  auto weak = weakSelf<VZOrderGoodsDetailShotVC>();
  data.onMoreArea = [weak] {
    if (auto self = weak.lock()) self->clickMoreArea();
  };
  // Section and row make the identifier, so section 1, row 2 ends in "12" and cells are reused
  // only for their own position. Sections run from 0 to 2, a single digit, which keeps these
  // endings distinct.
  const std::string identifier =
      "OrderGoodsDetailShotCellIdentifier" + std::to_string(ip.section) + std::to_string(ip.row);
  return VZRoutes::goodsShotCell(table, identifier, row, data);
}

std::optional<double> VZOrderGoodsDetailShotVC::heightForRowAtIndexPath(kit::TableView&, const kit::IndexPath& ip) {
  return sections_->heightForRow(ip);
}

std::optional<double> VZOrderGoodsDetailShotVC::heightForHeaderInSection(kit::TableView&, int64_t) {
  // The blank view of viewForHeaderInSection has this same height; change both together.
  return 0.1;
}

std::optional<double> VZOrderGoodsDetailShotVC::heightForFooterInSection(kit::TableView&, int64_t) {
  // Matches the height of the blank view in viewForFooterInSection, which leaves a gap of 10 below
  // a section.
  return 10;
}

std::shared_ptr<kit::View> VZOrderGoodsDetailShotVC::viewForHeaderInSection(kit::TableView&, int64_t) {
  return blankView(kit::Screen::main().bounds().size.width, 0.1);
}

std::shared_ptr<kit::View> VZOrderGoodsDetailShotVC::viewForFooterInSection(kit::TableView&, int64_t) {
  return blankView(kit::Screen::main().bounds().size.width, 10);
}
