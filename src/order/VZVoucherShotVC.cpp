/*
 * Loads the snapshot of a bought deal by its order id and stacks the deal's blocks in one scroll
 * view under a cover. viewDidLoad lays out the empty scroll view and sends the request; the answer
 * stores the deal in vouchitem_ and builds the body, which in turn asks for the shop's grade and
 * adds the bottom bar. The blocks, the bar and the shop block's taps all read vouchitem_, so it
 * has to be set before the body is built. The answers hold the page weakly and do nothing once it
 * is gone.
 */
#include "order/VZVoucherShotVC.h"

#include <cfloat>
#include <nlohmann/json.hpp>

#include "foundation/values/VZStringUtil.h"
#include "foundation/values/VZSystemVersion.h"
#include "foundation/views/UIColor+Hex.h"
#include "foundation/views/UIViewController+HUD.h"
#include "foundation/views/VZFont.h"
#include "foundation/views/VZLabel.h"
#include "foundation/views/VZPlainView.h"
#include "kit/controls/Button.h"
#include "kit/controls/Label.h"
#include "kit/controls/PageControl.h"
#include "kit/lists/ScrollView.h"
#include "kit/screens/NavigationController.h"
#include "kit/system/Device.h"
#include "lq/Convert.h"
#include "lq/views/StarRatingView.h"
#include "service/VZInterface.h"
#include "service/VZServices.h"
#include "service/orders/VZCouponsItem.h"
#include "service/records/VZEvalutionItem.h"
#include "service/records/VZShopProfileItem.h"
#include "service/records/VZUserInfoItem.h"
#include "service/session/GlobalDataModel.h"
#include "shop/VZShopService.h"
#include "ui/deal/VZPurchaseNotes.h"
#include "ui/deal/VZTopBuyView.h"
#include "ui/deal/VZVoucherDetail.h"
#include "ui/deal/VZVoucherTopNameView.h"
#include "ui/lists/ASScroll.h"
#include "ui/routes/VZChatRoutes.h"
#include "ui/routes/VZDealRoutes.h"
#include "ui/routes/VZShopRoutes.h"
#include "ui/shop/VZShopInfoView.h"

using nlohmann::json;

namespace {

constexpr double kCoverHeight = 221;
constexpr double kBottomBarHeight = 52;
constexpr double kGap = 10;

// The width of a text of the bottom bar, measured on one line 15 points high.
double barTextWidth(const std::string& text) {
  // The width is left open and the height holds one line, so the text is measured unwrapped. The
  // 13-point font has to match the font of the label and the button sized by this, or their text
  // would not fit.
  return VZStringUtil::getSizeWith(text, vzfont::appFont(13), {FLT_MAX, 15}).width;
}

}  // namespace

void VZVoucherShotVC::createModel() {
  vzservices::madeOnce(shopService_);
}

void VZVoucherShotVC::viewDidLoad() {
  VZBaseVC::viewDidLoad();
  setTitle("团购");
  // The service has to exist before the snapshot request below is sent through it.
  createModel();

  const auto screen = kit::Screen::main().bounds().size;
  // Where the navigation bar lies over the content the body starts under it by an inset.
  const bool barOverContent = vzsystem::isSystem7OrLater();
  backScrollView_ = kit::make<kit::ScrollView>();
  // On an older system the scroll view starts at 44 and gets no inset; otherwise it starts at 0
  // and the inset of 64 moves the content down.
  backScrollView_->initWithFrame({0, barOverContent ? 0.0 : 44.0, view()->bounds().size.width, screen.height});
  if (barOverContent) {
    backScrollView_->setContentInset({64, 0, 0, 0});
  }
  backScrollView_->setShowsVerticalScrollIndicator(false);
  backScrollView_->setShowsHorizontalScrollIndicator(false);
  backScrollView_->setBackgroundColor(kit::Color::clearColor());
  // A touch reaches the buttons without delay, and one that turns into a drag can still be taken
  // over by the scrolling.
  backScrollView_->setDelaysContentTouches(false);
  backScrollView_->setScrollsToTop(true);
  backScrollView_->setCanCancelContentTouches(true);
  view()->addSubview(backScrollView_);

  // Without an order id there is nothing to ask for: the page keeps its empty scroll view and
  // shows no loading sign.
  if (orderID_.empty()) return;
  showLoadingView(*this, std::string("正在获取团购数据"));
  auto weak = weakSelf<VZVoucherShotVC>();
  shopService_->getGoodsSnapshot(
      json{{"order_id", orderID_}, {"type", "voucher"}},
      [weak](const std::string&, const VZShopService::Snapshot& snapshot) {
        auto self = weak.lock();
        if (!self) return;
        hidLoadingView(*self);
        // get_if gives null when the snapshot holds something other than a deal, and the deal
        // pointer in it may be null too. In both cases an empty deal takes the place, so the body
        // can read vouchitem_ without checking it.
        const auto* deal = std::get_if<std::shared_ptr<VZCouponsItem>>(&snapshot);
        self->vouchitem_ = deal && *deal ? *deal : kit::make<VZCouponsItem>();
        // The blocks read the cover, remark, rules and the deal's id from the record's own fields.
        self->vouchitem_->adoptDetail();
        self->setUpVoucherShotView();
      },
      [weak](const std::optional<kit::Error>& error, const json& response) {
        auto self = weak.lock();
        if (!self) return;
        hidLoadingView(*self);
        // The body is not built after a failure, so vouchitem_ stays unset and the methods that
        // can be called without it check for that.
        self->showNetWrokError(error, response);
      });
}

void VZVoucherShotVC::setUpVoucherShotView() {
  // The cover also marks the body as built: a second call would lay a second set of blocks over
  // the first.
  if (bannerScro_) return;
  const double v = view()->bounds().size.width;
  const double w = kit::Screen::main().bounds().size.width;

  bannerScro_ = kit::make<ASScroll>();
  bannerScro_->initWithFrame({0, 0, v, kCoverHeight});
  // The banner gets a single picture, so it neither turns by itself nor shows page dots.
  bannerScro_->setAutoScrolling(false);
  bannerScro_->setArrOfImages({VZInterface::sharedInstance()->getAPIWithKey("onLineImageApi").value_or("(null)") +
                               vouchitem_->coupons_cover.value_or("(null)") + "_300_300"});
  if (bannerScro_->pageControl()) bannerScro_->pageControl()->setHidden(true);
  bannerScro_->setUserInteractionEnabled(true);
  backScrollView_->addSubview(bannerScro_);

  topBuyView_ = kit::make<VZTopBuyView>();
  topBuyView_->initWithFrame({0, kCoverHeight, v, 60});
  backScrollView_->addSubview(topBuyView_);
  topBuyView_->setCouponsItem(vouchitem_);
  // A snapshot cannot be bought, so the block's buy button is hidden.
  if (topBuyView_->buyBtn()) topBuyView_->buyBtn()->setHidden(true);

  topNameView_ = kit::make<VZVoucherTopNameView>();
  // Each block is placed from the frame of the one above, read after that one was filled. With the
  // heights given here the names start at 221 + 60 = 281, the notes at 281 + 90 + 10 = 381 and the
  // shop at 381 + 123 + 10 = 514.
  topNameView_->initWithFrame({0, topBuyView_->frame().maxY(), w, 90});
  backScrollView_->addSubview(topNameView_);
  topNameView_->fillTopName(vouchitem_);

  purchaseView_ = kit::make<VZPurchaseNotes>();
  purchaseView_->initWithFrame({0, topNameView_->frame().maxY() + kGap, w, 123});
  backScrollView_->addSubview(purchaseView_);
  purchaseView_->setCouponItem(vouchitem_);

  shopInfoView_ = kit::make<VZShopInfoView>();
  shopInfoView_->initWithFrame({0, purchaseView_->frame().maxY() + kGap, w, VZShopInfoView::kShopFormHeight}, nullptr,
                               vouchitem_->store_info);
  shopInfoView_->setBackgroundColor(kit::Color::whiteColor());
  shopInfoView_->setDelegate(std::dynamic_pointer_cast<VZShopInfoViewDelegate>(self<VZVoucherShotVC>()));
  shopInfoView_->setShotPhoneAndOnlinService();
  backScrollView_->addSubview(shopInfoView_);
  // The answer sets the stars of shopInfoView_, so the block is made first.
  getStoreScore();

  detailView_ = kit::make<VZVoucherDetail>();
  detailView_->initWithFrame({0, shopInfoView_->frame().maxY() + kGap, w, 120});
  detailView_->setType(0);
  const std::string dealId = lq::convert::describe(vouchitem_->coupons_id);
  // A deal without an id leaves the detail block unfilled but still in its place.
  if (VZStringUtil::shareInstance()->isNONil(dealId)) detailView_->setDetailSring(dealId);
  backScrollView_->addSubview(detailView_);

  // The bottom bar lies over the scroll view, so the content runs 62 points past the detail: the
  // bar's 52 and 10 more.
  backScrollView_->setContentSize({v, detailView_->frame().maxY() + 62});

  // The bar comes before the status is read, because the branch for status 4 changes tipLabel_ and
  // adds its button to bottomView_.
  addBottomBar();

  statusTipLabel_ = vzlabel::make({0, 0, 159, 64}, vzfont::appFont(17), kit::Color::whiteColor());
  statusTipLabel_->setText("");
  statusTipLabel_->setBackgroundColor(kit::Color{0, 0, 0, 0.45});
  statusTipLabel_->setTextAlignment(kit::TextAlignment::Center);
  // The middle of the cover, (160, 110.5) on a page 320 wide. As a child of the banner the label
  // scrolls along with it.
  statusTipLabel_->setCenter({v / 2, kCoverHeight / 2});
  statusTipLabel_->setHidden(true);
  bannerScro_->addSubview(statusTipLabel_);

  const std::string status = lq::convert::describe(vouchitem_->coupons_status);
  if (status == "4") {
    // The comma replaces the full stop because the button's title continues the sentence. The
    // label keeps the width measured for the text with the full stop, and the button starts at
    // that right edge.
    tipLabel_->setText("您当前查看的是团购信息快照，");
    const std::string title = "点击查看最新详情";
    detailButton_ = kit::Button::buttonWithType(kit::ButtonType::Custom);
    detailButton_->setFrame({tipLabel_->frame().maxX(), (kBottomBarHeight - 40) / 2 + 1, barTextWidth(title), 40});
    detailButton_->setTitle(title, kit::ControlStateNormal);
    detailButton_->setTitleColor(colorWithHex(0xFF4770), kit::ControlStateNormal);
    detailButton_->titleLabel()->setFont(vzfont::appFont(13));
    auto weak = weakSelf<VZVoucherShotVC>();
    detailButton_->addTarget(
        this,
        [weak] {
          // The page owns the button, so a strong capture here would keep the page alive for good.
          if (auto self = weak.lock()) self->enterNewVoucherDetail();
        },
        kit::ControlEventTouchUpInside);
    bottomView_->addSubview(detailButton_);
  } else {
    // 8 reads as expired and 6 as sold out; any other status, a missing one included, reads as
    // taken off sale.
    statusTipLabel_->setText(status == "8" ? "已过期" : status == "6" ? "已售罄" : "已下架");
    statusTipLabel_->setHidden(false);
  }
}

void VZVoucherShotVC::addBottomBar() {
  const auto screen = kit::Screen::main().bounds().size;
  // The bar belongs to the page's view and not to the scroll view, so it stays put while the
  // blocks scroll.
  bottomView_ = vzview::panel({0, screen.height - kBottomBarHeight, screen.width, kBottomBarHeight});
  view()->addSubview(bottomView_);

  const std::string tip = "您当前查看的是团购信息快照。";
  tipLabel_ = vzlabel::make({15, (kBottomBarHeight - 15) / 2, barTextWidth(tip), 15}, 13, 0x333333);
  tipLabel_->setText(tip);
  bottomView_->addSubview(tipLabel_);
}

bool VZVoucherShotVC::isShotPageVisible() const {
  // Asked before a late error is shown, so that a failed grade request does not put its message
  // over another page.
  auto nav = navigationController();
  return nav && nav->visibleViewController().get() == this;
}

void VZVoucherShotVC::getStoreScore() {
  const auto& shop = vouchitem_ ? vouchitem_->store_info : nullptr;
  const std::string storeId = lq::convert::describe(shop ? shop->store_id : std::nullopt);
  // Without a shop id no request is sent and the stars stay as the shop block drew them.
  if (!VZStringUtil::shareInstance()->isNONil(storeId)) return;
  shopService_->setEvalutionType(0);
  auto weak = weakSelf<VZVoucherShotVC>();
  shopService_->getEvaluationInfo(
      json{{"store_id", storeId}},
      [weak](const std::string&, const std::shared_ptr<VZEvalutionItem>& evaluation) {
        auto self = weak.lock();
        if (!self || !self->shopInfoView_ || !self->shopInfoView_->starView()) return;
        const double grade =
            evaluation && evaluation->total_store_grade ? evaluation->total_store_grade->average_grade.value_or(0) : 0;
        // The stars take a share of the full score of 5: a grade of 4.5 becomes 0.9, and a missing
        // grade becomes 0.
        self->shopInfoView_->starView()->setScorePercent(grade / 5);
      },
      [weak](const std::optional<kit::Error>& error, const json& response) {
        auto self = weak.lock();
        if (!self) return;
        // The stars are cleared even when the page is covered; just the message depends on the
        // page being in front.
        if (self->shopInfoView_ && self->shopInfoView_->starView()) self->shopInfoView_->starView()->setScorePercent(0);
        if (self->isShotPageVisible()) self->showNetWrokError(error, response);
      });
}

void VZVoucherShotVC::enterNewVoucherDetail() {
  pushVC(VZRoutes::voucher(vouchitem_ ? vouchitem_->coupons_id : std::nullopt));
}

bool VZVoucherShotVC::clickOnlineService() {
  const auto& shop = vouchitem_ ? vouchitem_->store_info : nullptr;
  // The owner record of store_owner_info wins, and ownerItem is the fallback.
  const auto owner = shop ? (shop->store_owner_info ? shop->store_owner_info : shop->ownerItem) : nullptr;
  // True is returned on every path, also where no chat opens.
  if (!owner || !owner->user_id) return true;
  if (!checkNetWorkAndLogin()) return true;
  const auto& nick = owner->user_nick();
  // The chat partner's name is "b" and the user id, so owner 17 is "b17". An owner without a
  // nickname is passed with an empty one.
  pushVC(VZRoutes::chat(1, "b" + std::to_string(*owner->user_id),
                        VZStringUtil::shareInstance()->isNONil(nick) ? *nick : std::string()));
  return true;
}

bool VZVoucherShotVC::clickStoreName() {
  const auto& shop = vouchitem_ ? vouchitem_->store_info : nullptr;
  pushVC(VZRoutes::store(lq::convert::describe(shop ? shop->store_id : std::nullopt)));
  return true;
}
