// The group-deal page: building it, deal mode, the shop rating and scrolling.
#include "deal/VZVoucherController.h"

#include <nlohmann/json.hpp>

#include "deal/VZOtherVoucher.h"
#include "deal/evaluateView.h"
#include "foundation/images/UIImage+Color.h"
#include "foundation/values/VZStringUtil.h"
#include "foundation/values/VZSystemVersion.h"
#include "foundation/views/UIColor+Hex.h"
#include "foundation/views/UIView+QDUIView.h"
#include "foundation/views/UIViewController+HUD.h"
#include "foundation/views/VZFont.h"
#include "foundation/views/VZScreenScale.h"
#include "kit/controls/Button.h"
#include "kit/controls/Label.h"
#include "kit/core/Guard.h"
#include "kit/core/Notification.h"
#include "kit/core/RunLoop.h"
#include "kit/screens/NavigationBar.h"
#include "kit/screens/NavigationController.h"
#include "kit/system/Application.h"
#include "kit/system/Device.h"
#include "kit/views/Layer.h"
#include "lq/views/StarRatingView.h"
#include "pay/VZPayService.h"
#include "service/VZInterface.h"
#include "service/VZServices.h"
#include "service/orders/VZCouponsItem.h"
#include "service/orders/myCouponsItem.h"
#include "service/records/VZEvalutionItem.h"
#include "service/records/VZShopProfileItem.h"
#include "shop/VZShopService.h"
#include "ui/VZRoutes.h"
#include "ui/deal/VZPurchaseNotes.h"
#include "ui/deal/VZTopBuyView.h"
#include "ui/deal/VZVoucherDetail.h"
#include "ui/deal/VZVoucherTopNameView.h"
#include "ui/lists/VScrollView.h"
#include "ui/shop/VZShopInfoView.h"
#include "umeng/MobClick.h"

using nlohmann::json;

namespace {

// The begin and end calls of the page log must use the same name to form a pair, so both take it
// from here.
constexpr const char* kPageName = "进入团购详情页面";
constexpr double kBuyBarHeight = 60;

}  // namespace

// Ends the observations registered for this object, so that the notification centre does not call
// it after its destruction.
VZVoucherController::~VZVoucherController() {
  kit::NotificationCenter::defaultCenter().removeObserver(this);
}

// Scales the cover with the screen height, taking 568 as the base: a height of 568 gives 221, 667
// gives about 259.5, and 480 or less stays at 221. The badge, the buy bar, the name block and the
// scroll threshold are all placed from this value, so they move together.
double VZVoucherController::coverHeight() {
  const double h = kit::Screen::main().bounds().size.height;
  return 221 * (h > 480 ? h / 568 : 1);
}

void VZVoucherController::viewDidLoad() {
  VZBaseVC::viewDidLoad();
  const auto size = view()->bounds().size;
  const bool seventhOrLater = vzsystem::isSystem7OrLater();
  // Before system 7 the scroll view starts 44 points down and is 44 shorter, so its bottom edge
  // still meets that of the view.
  Viewheight_ = seventhOrLater ? size.height : size.height - 44;
  if (seventhOrLater) setAutomaticallyAdjustsScrollViewInsets(false);
  baseScro_ = VScrollView::content({0, seventhOrLater ? 0.0 : 44.0, size.width, Viewheight_});
  baseScro_->setScrollsToTop(true);
  baseScro_->setDelegate(std::dynamic_pointer_cast<kit::ScrollViewDelegate>(self<VZVoucherController>()));
  view()->addSubview(baseScro_);
  // type_ has to be set before the view loads, since it picks the request here: 0 loads a deal, 1
  // an order's voucher. Another value leaves the scroll view empty.
  if (type_ == 0) {
    setTitle("团购");
    getCouponsDetail();
  } else if (type_ == 1) {
    setTitle("订单");
    getVoucherDetailData();
  }
}

// getCouponsDetail uses shopService_ without a null check, so this must have run before
// viewDidLoad reaches its request.
void VZVoucherController::createModel() {
  vzservices::madeOnce(shopService_);
  vzservices::madeOnce(payService_);
}

void VZVoucherController::viewWillAppear(bool animated) {
  VZBaseVC::viewWillAppear(animated);
  // The button sits in the navigation bar, which belongs to the navigation controller and not to
  // this page. It therefore has to be hidden on leaving and shown again on return, or it would
  // stay in the bar over other screens.
  if (rightBtn_) rightBtn_->setHidden(false);
  MobClick::beginLogPageView(kPageName);
  VZRoutes::hidesTabBar(true, true);
  kit::Application::sharedApplication().setStatusBarHidden(false);
}

void VZVoucherController::viewWillDisappear(bool animated) {
  VZBaseVC::viewWillDisappear(animated);
  if (rightBtn_) rightBtn_->setHidden(true);
  MobClick::endLogPageView(kPageName);
}

// Without a navigation controller the page counts as not visible.
bool VZVoucherController::isVisibleScreen() const {
  auto nav = navigationController();
  return nav && nav->visibleViewController().get() == this;
}

// Picks the shop from the record of the current mode, so that getStoreScore works in both; null
// while that record is not loaded.
std::shared_ptr<VZShopProfileItem> VZVoucherController::shownShop() const {
  if (type_ != 0) return myCoupons_ ? myCoupons_->store_info : nullptr;
  return item_ ? item_->store_info : nullptr;
}

void VZVoucherController::setContentHeight(double height) {
  baseScro_->setContentSize({view()->bounds().size.width, height});
}

// Lazily made blocks.

std::shared_ptr<kit::Button> VZVoucherController::ensureRightBtn() {
  if (!rightBtn_) {
    auto nav = navigationController();
    // Without a navigation controller a bar height of 44 stands in, which puts the button at y =
    // (44 - 40) / 2 = 2, but the button is then added to no bar.
    const auto bar = nav ? nav->navigationBar()->frame().size : kit::Size{view()->bounds().size.width, 44};
    rightBtn_ = kit::Button::buttonWithType(kit::ButtonType::Custom);
    rightBtn_->initWithFrame({bar.width - 60, (bar.height - 40) / 2, 60, 40});
    rightBtn_->setTitleColor(kit::Color::grayColor(), kit::ControlStateNormal);
    rightBtn_->titleLabel()->setFont(vzfont::appFont(15));
    if (nav) nav->navigationBar()->addSubview(rightBtn_);
  }
  return rightBtn_;
}

std::shared_ptr<kit::Label> VZVoucherController::ensureTotlaLabel() {
  if (!totlaLabel_) {
    totlaLabel_ = kit::make<kit::Label>();
    totlaLabel_->initWithFrame({15, coverHeight() - 30, 60, 20});
    // Half the height of 20, which gives round ends; the clipping below makes the background
    // follow them.
    totlaLabel_->layer()->setCornerRadius(10);
    totlaLabel_->setClipsToBounds(true);
    totlaLabel_->setTextAlignment(kit::TextAlignment::Center);
    totlaLabel_->setBackgroundColor(colorWithHex(0x666666, 0.8f));
    totlaLabel_->setTextColor(kit::Color::whiteColor());
    totlaLabel_->setFont(vzfont::appFont(12));
    baseScro_->addSubview(totlaLabel_);
  }
  return totlaLabel_;
}

std::shared_ptr<VZTopBuyView> VZVoucherController::ensureBuyView() {
  if (!buyView_) {
    buyView_ = kit::make<VZTopBuyView>();
    buyView_->initWithFrame({0, coverHeight(), view()->bounds().size.width, kBuyBarHeight});
    // scrollViewDidScroll finds the floating bar again by this tag.
    buyView_->setTag(kBuyViewTag);
    buyView_->setDelegate(std::dynamic_pointer_cast<customDelegate>(self<VZVoucherController>()));
    baseScro_->addSubview(buyView_);
  }
  return buyView_;
}

std::shared_ptr<VZVoucherTopNameView> VZVoucherController::ensureTopNameView() {
  if (!topNameView_) {
    topNameView_ = kit::make<VZVoucherTopNameView>();
    topNameView_->initWithFrame({0, coverHeight() + kBuyBarHeight, view()->bounds().size.width, 90});
    baseScro_->addSubview(topNameView_);
  }
  return topNameView_;
}

std::shared_ptr<VZPurchaseNotes> VZVoucherController::ensurePurchaseView() {
  if (!purchaseView_) {
    // Asking for the name block's frame also creates that block if needed. The position is a first
    // one: setVoucherNormal moves the notes below the evaluations row.
    const auto name = ensureTopNameView()->frame();
    purchaseView_ = kit::make<VZPurchaseNotes>();
    purchaseView_->initWithFrame({0, name.maxY() + kGap, view()->bounds().size.width, 123});
    baseScro_->addSubview(purchaseView_);
  }
  return purchaseView_;
}

std::shared_ptr<VZVoucherDetail> VZVoucherController::ensureDetailView() {
  if (!detailView_) {
    // The block goes under the shop if that exists already, otherwise to the top until setTop
    // moves it.
    const double top = applyShopView_ ? applyShopView_->frame().maxY() + kGap : 0;
    detailView_ = kit::make<VZVoucherDetail>();
    detailView_->initWithFrame({0, top, view()->bounds().size.width, 120});
    baseScro_->addSubview(detailView_);
  }
  return detailView_;
}

std::shared_ptr<VZShopInfoView> VZVoucherController::makeShopView(const kit::Rect& frame,
                                                                  const std::shared_ptr<VZShopProfileItem>& shop) {
  auto v = kit::make<VZShopInfoView>();
  v->initWithFrame(frame, nullptr, shop);
  v->setBackgroundColor(kit::Color::whiteColor());
  v->setDelegate(std::dynamic_pointer_cast<VZShopInfoViewDelegate>(self<VZVoucherController>()));
  baseScro_->addSubview(v);
  return v;
}

// Deal mode.

void VZVoucherController::getCouponsDetail() {
  // An id given to the page wins over the one in the record it already holds; with neither, no
  // request is sent.
  const std::optional<int64_t> id = couponsID_ ? couponsID_ : item_ ? item_->coupons_id : std::nullopt;
  if (!id) return;
  showLoadingView(*this, "正在获取数据");
  auto weak = weakSelf<VZVoucherController>();
  shopService_->getCouponsDetail(json{{"coupons_id", *id}},
                                 kit::guard(weak,
                                            [this](const std::string&, const std::shared_ptr<VZCouponsItem>& deal) {
                                              hidLoadingView(*this);
                                              if (!deal) return;
                                              // The record must be in place before
                                              // setVoucherNormal, which dereferences item_
                                              // unchecked. adoptDetail runs in between so that the
                                              // blocks are filled from its result.
                                              item_ = deal;
                                              item_->adoptDetail();
                                              setVoucherNormal();
                                            }),
                                 kit::guard(weak, [this](const std::optional<kit::Error>& error, const json& response) {
                                   showNetWrokError(error, response);
                                 }));
}

// Builds the page from top to bottom: cover, buy bar, name, evaluations, notes, shop, detail page.
// Most blocks take their top from the bottom edge of the one above, so each has to be filled and
// placed before the next one reads its frame.
void VZVoucherController::setVoucherNormal() {
  const double w = view()->bounds().size.width;
  const auto& util = *VZStringUtil::shareInstance();
  auto share = ensureRightBtn();
  // The share icon is the one of the shop page's dark menu, white: on the light bar it takes the
  // button's grey.
  share->setImage(imageWithTintColor(vzscreenscale::scaledResource("3tag_share"), kit::Color::grayColor()),
                  kit::ControlStateNormal);
  share->addTarget(this, std::function<void()>(kit::guard(weakSelf<VZVoucherController>(), [this] { this->share(); })),
                   kit::ControlEventTouchUpInside);
  // The cover.
  const double cover = coverHeight();
  bannerScro_ = kit::make<ASScroll>();
  bannerScro_->initWithFrame({0, 0, w, cover});
  // The banner holds a single picture, so there is nothing to page through.
  bannerScro_->setAutoScrolling(false);
  bannerScro_->setArrOfImages({VZInterface::sharedInstance()->getAPIWithKey("onLineImageApi").value_or("(null)") +
                               item_->coupons_cover.value_or("(null)") + "_600_600"});
  if (bannerScro_->pageControl()) bannerScro_->pageControl()->setHidden(true);
  bannerScro_->setUserInteractionEnabled(true);
  bannerScro_->setDelegate(std::dynamic_pointer_cast<ASScrollViewDelegate>(self<VZVoucherController>()));
  baseScro_->addSubview(bannerScro_);
  // The buy bar and the name.
  ensureBuyView()->setCouponsItem(item_);
  auto name = ensureTopNameView();
  // Filling comes before the evaluations row reads this block's bottom edge.
  name->fillTopName(item_);
  // The evaluations row and its count.
  count1_ = 0;
  evaluateV_ = kit::make<evaluateView>();
  evaluateV_->initWithFrame({0, name->frame().maxY() + kGap, w, evaluateView::kHeight}, 0,
                            kit::guard(weakSelf<VZVoucherController>(), [this](evaluateView&) { showEvaluations(); }));
  baseScro_->addSubview(evaluateV_);
  loadEvaluationCount();
  // The sold badge.
  if (item_->buy_instance_amount && *item_->buy_instance_amount > 0) {
    const std::string sold = std::to_string(*item_->buy_instance_amount);
    auto badge = ensureTotlaLabel();
    badge->setText("已售 " + sold);
    // Only the digits are measured; the extra 50 points hold the word before them and the side
    // margins. Digits 20 points wide give a badge of 70.
    auto f = badge->frame();
    badge->setFrame(
        {f.origin.x, f.origin.y, VZStringUtil::getLabelLength(sold, vzfont::appFont(12), 20) + 50, f.size.height});
  }
  // The purchase notes, under the evaluations row.
  auto notes = ensurePurchaseView();
  notes->setCouponItem(item_);
  setTop(*notes, evaluateV_->frame().maxY() + kGap);
  // The shop.
  applyShopView_ =
      makeShopView({0, notes->frame().maxY() + kGap, w, VZShopInfoView::kShopFormHeight}, item_->store_info);
  // The numbers the call sheet offers.
  phoneNum1_.reset();
  phoneNum2_.reset();
  if (store_item_ && util.isNONil(store_item_->store_phone_first)) phoneNum1_ = store_item_->store_phone_first;
  // The second number is kept only if it differs from the first, so a shop that lists the same
  // number twice offers it once. If the first is missing, the second still goes into phoneNum2_.
  if (store_item_ && util.isNONil(store_item_->store_phone_second) && store_item_->store_phone_second != phoneNum1_)
    phoneNum2_ = store_item_->store_phone_second;
  // The detail page.
  auto detail = ensureDetailView();
  setTop(*detail, applyShopView_->frame().maxY() + kGap);
  detail->setType(0);
  // The delegate is set before the detail id, so that a load started by the id reports to
  // webViewDidFinishLoad, which corrects the height.
  if (detail->detailWeb())
    detail->detailWeb()->setDelegate(std::dynamic_pointer_cast<kit::WebViewDelegate>(self<VZVoucherController>()));
  if (item_->coupons_id) detail->setDetailSring(std::to_string(*item_->coupons_id));
  getStoreScore();
  // A provisional height: resetWeb sets it again once the web page has been measured.
  setContentHeight(detail->frame().maxY() + 9);
  // The blocks added after the buy bar would otherwise lie above it.
  baseScro_->bringSubviewToFront(buyView_);
  loadOtherDeals();
}

// The other-deals card: the shop's deals but this one, under the notes; the shop and the detail
// page move down below it.

void VZVoucherController::loadOtherDeals() {
  // Without a shop id there is nothing to ask for. A failed request is dropped silently, and the
  // page stays as setVoucherNormal laid it out.
  const auto shop = item_ ? item_->store_info : nullptr;
  if (!shop || !shop->store_id || !payService_) return;
  payService_->getStoreCoupons(
      {{"store_id", *shop->store_id}},
      kit::guard(weakSelf<VZVoucherController>(),
                 [this](const std::string&, const VZPayService::CouponsList& deals) { placeOtherDeals(deals); }),
      [](const std::optional<kit::Error>&, const json&) {});
}

void VZVoucherController::placeOtherDeals(const std::vector<std::shared_ptr<VZCouponsItem>>& deals) {
  // The card is placed once, and only when the blocks it is inserted between exist.
  if (otherVoucher_ || !item_ || !purchaseView_ || !applyShopView_ || !detailView_) return;
  // coupons_id comes first and id is the fallback, here and for each listed deal, so that both
  // sides compare alike. With own 12 and a list of 12, 15 and a null entry, only 15 is kept.
  const auto own = item_->coupons_id ? item_->coupons_id : item_->id;
  otherArray_.clear();
  for (const auto& deal : deals) {
    const auto id = deal ? (deal->coupons_id ? deal->coupons_id : deal->id) : std::nullopt;
    if (deal && id != own) otherArray_.push_back(deal);
  }
  // With no other deal left no card is made, and the blocks below keep their places.
  if (otherArray_.empty()) return;
  const double w = view()->bounds().size.width;
  otherVoucher_ = kit::make<VZOtherVoucher>();
  // The height of 221 is provisional: setOtherArray replaces it with the height of the rows, so it
  // must run before the shop block reads the card's bottom edge.
  otherVoucher_->initWithFrame({7, purchaseView_->frame().maxY() + kGap, w - 14, 221});
  otherVoucher_->setDelegate(std::dynamic_pointer_cast<customDelegate>(self<VZVoucherController>()));
  // The card takes the same list in the same order, so the index it reports for a tap also fits
  // otherArray_ here.
  otherVoucher_->setOtherArray(otherArray_);
  baseScro_->addSubview(otherVoucher_);
  setTop(*applyShopView_, otherVoucher_->frame().maxY() + kGap);
  setTop(*detailView_, applyShopView_->frame().maxY() + kGap);
  setContentHeight(detailView_->frame().maxY() + 9);
  if (buyView_) baseScro_->bringSubviewToFront(buyView_);
}

void VZVoucherController::loadEvaluationCount() {
  json parameters = json::object();
  if (item_ && item_->coupons_id) parameters["coupons_id"] = *item_->coupons_id;
  // The type is state on the service, and getStoreScore sets a different one on the same object,
  // so each sets its own right before its request.
  shopService_->setEvalutionType(2);
  // Unlike the guarded callbacks elsewhere on the page, this one holds the controller strongly, so
  // the controller lives at least as long as the callback.
  auto self = this->self<VZVoucherController>();
  shopService_->getEvaluationInfo(
      parameters,
      [self](const std::string&, const std::shared_ptr<VZEvalutionItem>& evaluation) {
        // A missing evaluation record or count is shown as 0.
        self->count1_ =
            evaluation && evaluation->evaluation_count ? evaluation->evaluation_count->all_count.value_or(0) : 0;
        if (self->evaluateV_) self->evaluateV_->countLabel()->setText(std::to_string(self->count1_) + "条");
      },
      [](const std::optional<kit::Error>&, const json&) {});
}

void VZVoucherController::getStoreScore() {
  const auto shop = shownShop();
  if (!shop || !shop->store_id) return;
  shopService_->setEvalutionType(0);
  auto weak = weakSelf<VZVoucherController>();
  shopService_->getEvaluationInfo(
      json{{"store_id", shop->storeIdText()}},
      kit::guard(weak,
                 [this](const std::string&, const std::shared_ptr<VZEvalutionItem>& evaluation) {
                   // A missing grade counts as 0. Dividing by 5 turns the average into a share for
                   // the star view: a grade of 4 gives 0.8.
                   const double grade = evaluation && evaluation->total_store_grade
                                            ? evaluation->total_store_grade->average_grade.value_or(0)
                                            : 0;
                   if (applyShopView_ && applyShopView_->starView())
                     applyShopView_->starView()->setScorePercent(grade / 5);
                 }),
      kit::guard(weak, [this](const std::optional<kit::Error>& error, const json& response) {
        // A failure empties the stars in any case, but the error appears only while this page is
        // the visible one, so a late answer does not disturb another screen.
        if (applyShopView_ && applyShopView_->starView()) applyShopView_->starView()->setScorePercent(0);
        if (isVisibleScreen()) showNetWrokError(error, response);
      }));
}

// The detail page's height.

void VZVoucherController::webViewDidFinishLoad(kit::WebView& web) {
  // The height is measured 0.4 seconds after the load and not at once. The shared pointer keeps
  // the web view alive for that time, while the guard watches the controller through a weak
  // handle.
  auto held = std::static_pointer_cast<kit::WebView>(web.self<kit::WebView>());
  kit::RunLoop::main().performAfter(0.4, kit::guard(weakSelf<VZVoucherController>(), [this, held] { resetWeb(*held); }),
                                    this, "resetWeb");
}

// Fits the web view to its content and makes the block around it 35 points higher: content of 600
// gives a block of 635. The detail page is the last block, so only the scrollable height has to
// follow and nothing below needs moving.
void VZVoucherController::resetWeb(kit::WebView& web) {
  const double fitting = web.sizeThatFits({0, 0}).height;
  auto f = web.frame();
  web.setFrame({f.origin.x, f.origin.y, f.size.width, fitting});
  if (!detailView_) return;
  auto d = detailView_->frame();
  detailView_->setFrame({d.origin.x, d.origin.y, d.size.width, fitting + 35});
  setContentHeight(detailView_->frame().maxY() + kGap);
}

// Scrolling: the buy bar floats under the navigation bar once the cover has scrolled away.

void VZVoucherController::scrollViewDidScroll(kit::ScrollView& scrollView) {
  // Scroll events can arrive before the deal is loaded, when there is no buy bar yet.
  if (type_ != 0 || &scrollView != baseScro_.get() || !buyView_) return;
  // At this offset the bar, which rests at coverHeight, appears exactly 64 points below the scroll
  // view's top, where the floating bar is put, so the change shows no jump. With a cover of 221
  // the threshold is 157.
  const double threshold = coverHeight() - 64;
  const double y = scrollView.contentOffset().y;
  // floating_ limits the move between parents to one per crossing of the threshold, not one per
  // scroll event.
  if (y > threshold && !floating_) {
    auto f = buyView_->frame();
    // The bar becomes a child of the page's view, so its position is now in that view's
    // coordinates: y is 64 when the scroll view starts at 0, and 108 when it starts at 44.
    buyView_->setFrame({f.origin.x, baseScro_->frame().origin.y + 64, f.size.width, f.size.height});
    buyView_->setShadow(true);
    buyView_->removeFromSuperview();
    view()->addSubview(buyView_);
    floating_ = true;
  } else if (y <= threshold && floating_) {
    auto bar = std::dynamic_pointer_cast<VZTopBuyView>(view()->viewWithTag(kBuyViewTag));
    if (bar) {
      bar->removeFromSuperview();
      // Back in the scroll view, the bar needs its place in the content again, directly under the
      // cover.
      bar->setFrame({0, coverHeight(), view()->bounds().size.width, bar->frame().size.height});
      bar->setShadow(false);
      baseScro_->addSubview(bar);
    }
    floating_ = false;
  }
}

// Measures again whenever scrolling comes to rest, so a web page that changed its height after the
// delayed measurement gets the right size.
void VZVoucherController::scrollViewDidEndDecelerating(kit::ScrollView&) {
  if (detailView_ && detailView_->detailWeb()) resetWeb(*detailView_->detailWeb());
}
