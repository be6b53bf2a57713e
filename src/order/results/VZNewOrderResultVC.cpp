/*
 * Runs the result page of a booking. Once the order arrives the page builds its header and table,
 * then asks for the shop and the activity banners, which fill in later and independently of each
 * other. The order's mode and consume_secret decide whether section 0 has a row that opens a QR
 * card over the window. The page is the delegate of its header, section header and card, and their
 * taps come back to the handlers at the end.
 */
#include "order/results/VZNewOrderResultVC.h"

#include <nlohmann/json.hpp>

#include "foundation/values/NSString+NSStringEx.h"
#include "foundation/values/VZStringUtil.h"
#include "foundation/views/UIColor+Hex.h"
#include "foundation/views/UIViewController+HUD.h"
#include "foundation/views/VZFont.h"
#include "foundation/views/VZPlainView.h"
#include "foundation/views/VZScreen.h"
#include "kit/controls/Label.h"
#include "kit/core/Guard.h"
#include "kit/screens/BarButtonItem.h"
#include "kit/screens/NavigationController.h"
#include "kit/screens/NavigationItem.h"
#include "kit/system/Device.h"
#include "kit/views/Window.h"
#include "order/VZOrderGoodsDetailShotVC.h"
#include "order/results/VZOrderResultCell.h"
#include "order/results/VZOrderResultHeaderView.h"
#include "order/results/VZOrderResultPage.h"
#include "order/results/VZOrderResultSectionHeaderView.h"
#include "pay/VZPayService.h"
#include "service/VZHomeService.h"
#include "service/VZInterface.h"
#include "service/VZServices.h"
#include "service/orders/VZSubscribeDetailItem.h"
#include "service/parsing/VZCityParse.h"
#include "service/records/VZBannerItem.h"
#include "service/records/VZShopProfileItem.h"
#include "service/records/VZUserInfoItem.h"
#include "service/session/GlobalDataModel.h"
#include "shop/VZShopService.h"
#include "ui/controls/VZFeedViews.h"
#include "ui/routes/VZChatRoutes.h"
#include "ui/routes/VZShopRoutes.h"
#include "ui/shop/VZShopQRCodeView.h"
#include "umeng/MobClick.h"

using nlohmann::json;

void VZNewOrderResultVC::viewDidLoad() {
  VZBaseIndicatorVC::viewDidLoad();
  // The callback offers the chat again on a section header that already exists; one built later
  // gets the offer when it is created.
  vzresult::followLogin(*this, kit::guard(weakSelf<VZNewOrderResultVC>(), [this] {
    if (sectionHeaderView_) vzresult::offerChat(*sectionHeaderView_, chatItem_);
  }));
  setTitle("预约结果");
  // Has to precede getMyOrderDetail, which uses payService_ without a check.
  createModel();
  // No back button: the way out is "返回首页", back to the root screen of the tab.
  vzresult::setUpLeaveButton(*this, "返回首页",
                             kit::guard(weakSelf<VZNewOrderResultVC>(), [this] { rightButtonAction(); }));
  getMyOrderDetail();
}

void VZNewOrderResultVC::createModel() {
  if (!payService_) payService_ = kit::make<VZPayService>();
  vzservices::madeOnce(shopService_);
  vzservices::madeOnce(homeService_);
}

void VZNewOrderResultVC::viewWillAppear(bool animated) {
  VZBaseIndicatorVC::viewWillAppear(animated);
  // Runs at every appearance, including a return from the shop or order detail.
  vzresult::takeSwipeBack(*this, weakSelf<VZNewOrderResultVC>());
}

VZBaseVC::PageAppearance VZNewOrderResultVC::pageAppearance() const {
  return {"进入预约支付成功页面", "离开预约支付成功页面"};
}

bool VZNewOrderResultVC::gestureRecognizerShouldBegin(kit::GestureRecognizer& gesture) {
  return vzresult::gestureMayBegin(*this, gesture);
}

void VZNewOrderResultVC::rightButtonAction() {
  vzresult::leaveToRoot(*this);
}

// ---- Loading ----

void VZNewOrderResultVC::getMyOrderDetail() {
  showLoadingView(*this, "正在加载数据");
  const auto weak = weakSelf<VZNewOrderResultVC>();
  payService_->getMyOrderDetail(
      json{{"subscribe_id", subscribe_id_.value_or("")}},
      kit::guard(weak,
                 [this](const std::string&, const std::shared_ptr<VZSubscribeDetailItem>& detail) {
                   // A missing order becomes an empty item, since the calls below dereference
                   // orderDetailItem_ unchecked.
                   orderDetailItem_ = detail ? detail : kit::make<VZSubscribeDetailItem>();
                   hidLoadingView(*this);
                   // The header and table must exist before the banners are requested:
                   // loadActivityCycleImage returns at once without them, and nothing would call
                   // it again.
                   enterShowView();
                   getShopInfo();
                   getActivityInfo();
                 }),
      kit::guard(weak, [this](const std::optional<kit::Error>& error, const json& response) {
        hidLoadingView(*this);
        // Reported only while the page is on top: once left with "返回首页" it stays silent.
        vzresult::reportLoadError(*this, error, response);
      }));
}

// Row count, footer height and footer view of section 0 all ask this one test, so they cannot
// disagree. It is false before the order has loaded, for mode 0, and for a code that isNONil
// rejects.
bool VZNewOrderResultVC::hasCodeRow() const {
  return orderDetailItem_ && orderDetailItem_->mode != 0 &&
         VZStringUtil::shareInstance()->isNONil(orderDetailItem_->consume_secret);
}

void VZNewOrderResultVC::enterShowView() {
  // Any mode other than 2 counts as type 1. Mode 0 gives type_ 1 and passes 1 to the header
  // initialiser, mode 1 gives 1 and 0, and mode 2 gives 2 and 0.
  type_ = orderDetailItem_->mode == 2 ? 2 : 1;
  const double w = vzscreen::width();
  orderResultHeaderView_ = kit::make<VZOrderResultHeaderView>();
  orderResultHeaderView_->initWithFrame({0, 0, w, 365}, orderDetailItem_->mode == 0 ? 1 : 0);
  orderResultHeaderView_->setDelegate(weakSelf<VZNewOrderResultVC>());
  orderResultHeaderView_->assigmentOrderResultHeaderViewWith(orderDetailItem_, type_ == 2);

  // Comes last because the table is given the finished header, and its callbacks read
  // orderDetailItem_.
  resultTableView_ = vzresult::addResultTable(*this, weakSelf<VZNewOrderResultVC>(), weakSelf<VZNewOrderResultVC>(),
                                              orderResultHeaderView_);
}

void VZNewOrderResultVC::getShopInfo() {
  // The request goes out even when the order has no store_id, with an empty string in its place.
  shopService_->getShopInformation(
      json{{"store_id", orderDetailItem_->store_id.value_or("")}},
      kit::guard(weakSelf<VZNewOrderResultVC>(),
                 [this](const std::string&, const std::shared_ptr<VZShopProfileItem>& shop) {
                   chatItem_ = shop;
                   // A reply that comes before the section header exists is only stored;
                   // viewForHeaderInSection uses it on creation.
                   if (sectionHeaderView_) vzresult::offerChat(*sectionHeaderView_, chatItem_);
                 }),
      [](const std::optional<kit::Error>&, const json&) {});
}

void VZNewOrderResultVC::getActivityInfo() {
  // Without a network the banner request is skipped silently and the header keeps its original
  // height.
  if (!checkNetWork()) return;
  auto city =
      VZCityParse::sharedInstance()->getItemWithCityName(GlobalDataModel::sharedInstance()->last_location_city());
  json parameters = {{"channel", "channel_subscribe"}};
  // When the city is not found or has no geo_id, the literal text "(null)" is sent, so the geoID
  // key is present in every request.
  parameters["geoID"] = city && city->geo_id ? json(*city->geo_id) : json("(null)");
  homeService_->getEvalutionResultBanner(
      parameters,
      kit::guard(weakSelf<VZNewOrderResultVC>(),
                 [this](const std::string&, const VZHomeService::BannerList& banners) {
                   // An empty list leaves activityArray_ and the header untouched, so no blank
                   // banner space appears.
                   if (banners.empty()) return;
                   activityArray_ = banners;
                   loadActivityCycleImage();
                 }),
      [](const std::optional<kit::Error>&, const json&) {});
}

void VZNewOrderResultVC::loadActivityCycleImage() {
  if (!orderResultHeaderView_ || !resultTableView_) return;
  orderResultHeaderView_->addCycleActivityView(activityArray_);
  kit::Rect f = orderResultHeaderView_->frame();
  // The height is added to the current frame, so every call makes the header taller: the first
  // takes it from 365 to 365 + kBannerHeight.
  f.size.height += VZOrderResultHeaderView::kBannerHeight;
  orderResultHeaderView_->setFrame(f);
  resultTableView_->beginUpdates();
  // The same view is assigned again after its frame has grown, so that the table is given the
  // header at its new height.
  resultTableView_->setTableHeaderView(orderResultHeaderView_);
  resultTableView_->endUpdates();
}

// ---- The table ----

int64_t VZNewOrderResultVC::numberOfRowsInSection(kit::TableView&, int64_t section) {
  // Section 0 stays in place without its row, so the section numbers used in the other table
  // methods do not shift.
  if (section == 0) return hasCodeRow() ? 1 : 0;
  return 3;
}

std::shared_ptr<kit::TableViewCell> VZNewOrderResultVC::cellForRowAtIndexPath(kit::TableView& table,
                                                                              const kit::IndexPath& ip) {
  // Every index path has a cell of its own.
  auto cell = vzresult::resultCell(table, "resultReuseIdentifier", ip);
  cell->assigementResultCellWithOrderInfo(orderDetailItem_, ip);
  return cell;
}

void VZNewOrderResultVC::didSelectRowAtIndexPath(kit::TableView&, const kit::IndexPath& ip) {
  // Only the code row reacts to a tap; the three rows of the other section do nothing.
  if (ip.section == 0 && ip.row == 0) codeOfConsumeSecretAction();
}

std::optional<double> VZNewOrderResultVC::heightForHeaderInSection(kit::TableView&, int64_t section) {
  // These heights must match the frames made in viewForHeaderInSection, 0.5 for the hairline and
  // 138 for the shop header.
  return section == 0 ? 0.5 : 138;
}

std::shared_ptr<kit::View> VZNewOrderResultVC::viewForHeaderInSection(kit::TableView&, int64_t section) {
  if (section == 0) {
    return vzview::filled({0, 0, vzscreen::width(), 0.5}, colorWithHex(0xE5E5E5));
  }
  // The shop header is made once and kept, so a late shop reply or a login can still update the
  // view on screen.
  if (!sectionHeaderView_) {
    sectionHeaderView_ = kit::make<VZOrderResultSectionHeaderView>();
    sectionHeaderView_->initWithFrame({0, 0, vzscreen::width(), 138}, orderDetailItem_);
    sectionHeaderView_->setBackgroundColor(kit::Color::whiteColor());
    sectionHeaderView_->setDelegate(weakSelf<VZNewOrderResultVC>());
    vzresult::offerChat(*sectionHeaderView_, chatItem_);
  }
  return sectionHeaderView_;
}

std::optional<double> VZNewOrderResultVC::heightForFooterInSection(kit::TableView&, int64_t section) {
  // The values 13 and 0.1 are repeated in viewForFooterInSection; change both together.
  if (section == 0) return hasCodeRow() ? 13 : 0.1;
  return 60;
}

std::shared_ptr<kit::View> VZNewOrderResultVC::viewForFooterInSection(kit::TableView&, int64_t section) {
  const double w = vzscreen::width();
  auto footer = kit::make<kit::View>();
  if (section == 0) {
    footer->initWithFrame({0, 0, w, hasCodeRow() ? 13 : 0.1});
    footer->setBackgroundColor(kit::Color::clearColor());
    // The line closes off the code row from below, so it is drawn only when that row is there.
    if (hasCodeRow()) vzfeed::strip(footer, {0, 0, w, 0.5}, 0xE5E5E5);
    return footer;
  }
  return orderFooter(orderDetailItem_);
}

std::shared_ptr<kit::View> VZNewOrderResultVC::orderFooter(const std::shared_ptr<VZSubscribeDetailItem>& item) {
  return vzresult::orderFooter(item);
}

// ---- Taps ----

std::string VZNewOrderResultVC::codeImageAddress() const {
  // The path is appended directly to this base with no slash in between, and a missing setting
  // counts as an empty base.
  const std::string base = VZInterface::sharedInstance()->getAPIWithKey("onLineImageApi").value_or("");
  const std::string code = orderDetailItem_ ? orderDetailItem_->consume_secret.value_or("") : "";
  // The code goes into the address escaped, so that no character of it can change the path.
  std::string escaped = urlEncode(code).value_or("");
  // A '#' left in the code would start the URL fragment and cut off the rest. If the encoder
  // returns "A#1", this makes it "A%231". The replacement contains no '#', so searching again from
  // the same position moves on and the loop ends.
  for (size_t at = escaped.find('#'); at != std::string::npos; at = escaped.find('#', at))
    escaped.replace(at, 1, "%23");
  return base + "image/qrcode" + "/Y" + escaped;
}

void VZNewOrderResultVC::codeOfConsumeSecretAction() {
  auto window = kit::Window::keyWindow();
  // The card lies on the key window rather than in the page's own view, so without a key window
  // nothing opens.
  if (!window) return;
  // An earlier card is taken down first, so that losing its pointer does not leave it on the
  // window.
  if (codeView_) codeView_->removeFromSuperview();
  codeView_ = VZShopQRCodeView::showOn(*window, kit::Screen::main().bounds(),
                                       std::dynamic_pointer_cast<VZShopQRCodeViewDelegate>(self<VZNewOrderResultVC>()),
                                       codeImageAddress(),
                                       kit::guard(weakSelf<VZNewOrderResultVC>(), [this] { codeTapGesture(); }));
  // Each card starts with fresh save state, so a save made from the previous card does not count
  // against this one.
  codeSave_ = VZShopQRCodeSave();
}

void VZNewOrderResultVC::codeTapGesture() {
  // The local pointer keeps the card alive through the fade and identifies it afterwards. If
  // another card has been opened meanwhile, codeView_ no longer equals it and the new card is
  // kept.
  auto card = codeView_;
  if (!card) return;
  card->fadeOut(kit::guard(weakSelf<VZNewOrderResultVC>(), [this, card] {
    if (codeView_ == card) codeView_.reset();
  }));
}

void VZNewOrderResultVC::downImageToAlbumWithImage(const kit::ImagePtr& image, bool isFirst) {
  // The save rule of every QR card decides (one save at a time, a failure may be retried); the
  // card's own first-tap flag does not.
  (void)isFirst;
  // The tip is shown whatever the second callback argument says.
  codeSave_.save(image, kit::guard(weakSelf<VZNewOrderResultVC>(),
                                   [this](const std::string& tip, bool) { showErrorTip(*this, tip); }));
}

void VZNewOrderResultVC::clickShopIcon() {
  vzresult::openShop(*this, orderDetailItem_);
}

void VZNewOrderResultVC::clickContactService() {
  vzresult::chatWithOwner(*this, chatItem_);
}

void VZNewOrderResultVC::clickNailInfo() {
  // Until the order has loaded there is nothing to open. An order without an order_id still opens
  // the page, with the text "(null)" as its id.
  if (!orderDetailItem_) return;
  auto shot = kit::make<VZOrderGoodsDetailShotVC>();
  shot->initWithShowBackButton(true);
  shot->setOrderID(orderDetailItem_->order_id.value_or("(null)"));
  pushVC(shot);
}

void VZNewOrderResultVC::clickCycleActivityWithIndex(long index) {
  if (activityArray_.empty()) return;
  // A negative index is treated as the first banner. With three banners, -1 and 0 open the first,
  // 2 opens the last and 3 opens none.
  if (index < 0) index = 0;
  // An index past the end opens nothing.
  if (size_t(index) >= activityArray_.size()) return;
  showBannerVC(activityArray_[size_t(index)]);
}
