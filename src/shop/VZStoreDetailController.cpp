/*
 * Builds a shop's page and fills it from separate requests. viewDidLoad settles the shop id and
 * creates the list, then getStoreRedPacked asks for the red packets, the shop record and the
 * scores, whose answers can arrive in any order. The header, the tabs and the packet strip are
 * stacked inside feedHeaderBG_, the list's header view, so createFeedView has to run before one of
 * them is made. Successful answers about the shop or its packets update the shared fields and call
 * reloadView, which works out the stack from the parts that exist at that moment. A tap on a
 * packet claims it and shows its terms in an alert.
 */
#include "shop/VZStoreDetailController.h"

#include <nlohmann/json.hpp>

#include "foundation/values/VZStringUtil.h"
#include "foundation/values/VZSystemVersion.h"
#include "foundation/views/UIColor+Hex.h"
#include "foundation/views/UIViewController+HUD.h"
#include "foundation/views/VZFont.h"
#include "foundation/views/VZPlainView.h"
#include "kit/controls/Alert.h"
#include "kit/controls/AlertView.h"
#include "kit/controls/Button.h"
#include "kit/controls/Control.h"
#include "kit/core/Guard.h"
#include "kit/core/Notification.h"
#include "kit/screens/BarButtonItem.h"
#include "kit/screens/NavigationBar.h"
#include "kit/screens/NavigationController.h"
#include "kit/screens/NavigationItem.h"
#include "kit/system/Device.h"
#include "kit/text/Text.h"
#include "kit/views/PanGestureRecognizer.h"
#include "lq/Convert.h"
#include "lq/views/RefreshFooter.h"
#include "lq/views/StarRatingView.h"
#include "lq/views/WaterfallGridView.h"
#include "pay/VZPayService.h"
#include "service/VZServices.h"
#include "service/records/VZEvalutionItem.h"
#include "service/records/VZRedPacketItem.h"
#include "service/records/VZShopProfileItem.h"
#include "service/records/VZUserInfoItem.h"
#include "service/session/GlobalDataModel.h"
#include "service/users/VZUserService.h"
#include "shop/VZShopImages.h"
#include "shop/VZShopService.h"
#include "shop/VZStoreHeader.h"
#include "ui/VZRoutes.h"
#include "ui/controls/VZFeedViews.h"
#include "ui/controls/scoreView.h"
#include "ui/lists/VZFeedList.h"
#include "ui/promo/redPacketView.h"
#include "ui/routes/VZFeedRoutes.h"
#include "umeng/MobClick.h"

namespace {

using nlohmann::json;

constexpr double kRedStripHeight = 58;
// The slot reloadView reserves for the tabs. The bar itself is 42 high, so 3 points of background
// stay free below it.
constexpr double kTabsHeight = 45;
constexpr double kSelectViewHeight = 42;
constexpr double kFloatingButtonSide = 44;
constexpr long kSelectViewTag = 200;
constexpr const char* kPostSuccess = "PostSuccessNotificationName";
constexpr const char* kPostDeleteSuccess = "PostDeleteSuccessNotificationName";

kit::TextAttributes textStyle(int64_t hex, double size) {
  return kit::TextAttributes{.foregroundColor = colorWithHex(hex), .font = vzfont::appFont(size)};
}

}  // namespace

VZStoreDetailController::~VZStoreDetailController() {
  // Both post observers were registered in viewDidLoad with this pointer as their key, so one call
  // with the same pointer drops them.
  kit::NotificationCenter::defaultCenter().removeObserver(this);
  // The control lives on the navigation bar, which outlives the page.
  if (headerCtl_) headerCtl_->removeFromSuperview();
}

// Fills in what is missing: a user service that the page already holds is kept, and a new one is
// made and initialised only when there is none.
void VZStoreDetailController::createModel() {
  vzservices::madeOnce(shopService_);
  vzservices::madeOnce(payService_);
  if (!userService()) {
    auto users = kit::make<VZUserService>();
    users->init();
    setUserService(users);
  }
}

// The loaded or handed-over item wins over the bare id, so once the shop record is in, its own
// number is used. An item without an id falls through to store_id_, and an empty string means the
// page knows no shop.
std::string VZStoreDetailController::shopIdText() const {
  if (distanceItem_ && distanceItem_->store_id) return std::to_string(*distanceItem_->store_id);
  return store_id_.value_or("");
}

void VZStoreDetailController::viewDidLoad() {
  VZBaseVC::viewDidLoad();
  createModel();
  if (auto nav = navigationController()) nav->navigationBar()->addSubview(headerCtl());

  auto back = kit::make<kit::BarButtonItem>();
  back->initWithImage(nullptr, kit::BarButtonItemStyle::Plain,
                      kit::guard(weakSelf<VZStoreDetailController>(), [this] { goBack(); }));
  navigationItem()->setLeftBarButtonItem(back);
  auto menu = kit::make<kit::BarButtonItem>();
  menu->initWithImage(nullptr, kit::BarButtonItemStyle::Plain,
                      kit::guard(weakSelf<VZStoreDetailController>(), [this] { rightButtonClick(); }));
  navigationItem()->setRightBarButtonItem(menu);

  // An opener that passed an item lets the page know the kind of shop before the first answer.
  // Without a store_type the flag keeps its default, a physical shop.
  if (distanceItem_ && distanceItem_->store_type) virtualStore_ = *distanceItem_->store_type == 1;
  // Has to be set before backBtn() and rightBtn() are first called, because they read it once for
  // their top edge. From system 7 on the content runs under the status bar, hence the 20 points.
  orgin_h_ = vzsystem::isSystem7OrLater() ? 20 : 0;
  currentIndex_ = 0;

  const std::string id = shopIdText();
  if (VZStringUtil::shareInstance()->isNONil(id)) {
    // getStoreRedPacked returns at once while this is unset, so the id must be stored before that
    // call.
    storeIdParameter_ = id;
    const auto& mine = gdm()->user_store_id();
    // A first answer to whose shop this is, taken from the session, so that createFeedView can set
    // up the list without waiting. The shop record's owner replaces it later.
    if (gdm()->isLogin() && VZStringUtil::shareInstance()->isNONil(mine) && *mine == id) isMyStore_ = true;
  }
  // The list goes into the view first and the two buttons after it, which keeps them drawn above
  // the list and within reach of a tap.
  createFeedView();
  view()->addSubview(backBtn());
  view()->addSubview(rightBtn());
  getStoreRedPacked();

  auto top = feedView_->toTopBtn();
  auto f = top->frame();
  // Replaces the offset of 50 set in createFeedView: the button's top now lies 76 points above the
  // list's lower edge.
  f.origin.y = feedView_->listView()->frame().maxY() - 76;
  top->setFrame(f);

  auto& center = kit::NotificationCenter::defaultCenter();
  // A post added or deleted elsewhere leads to the same handler, sendorDeletePost. The weak guard
  // keeps the notification center from holding the page alive.
  for (const char* name : {kPostSuccess, kPostDeleteSuccess}) {
    center.addObserver(this, name, kit::guard(weakSelf<VZStoreDetailController>(), [this](const kit::Notification&) {
                         sendorDeletePost();
                       }));
  }
  feedView_->loadData();
}

void VZStoreDetailController::viewWillAppear(bool animated) {
  VZBaseVC::viewWillAppear(animated);
  MobClick::beginLogPageView(virtualStore_ ? "进入虚拟店铺详情页" : "进入实体店铺详情页");
  MobClick::event("entershopdetailpage");
  VZRoutes::hidesTabBar(true, true);
  if (auto nav = navigationController()) {
    // The bar is made transparent rather than hidden, and viewWillDisappear must set it back to 1
    // because the other pages of the navigation controller share it.
    nav->navigationBar()->setAlpha(0);
    // With the bar unseen the edge swipe is the other way back: it goes before the list's scrolling.
    if (feedView_ && !edgeSwipeFirst_) {
      // Makes the list's pan wait until the edge swipe has failed; otherwise the list could take
      // the touch and the swipe back would not start. The flag keeps the rule from being added
      // again each time the page reappears.
      feedView_->collectionView()->panGestureRecognizer()->requireGestureRecognizerToFail(
          nav->interactivePopGestureRecognizer());
      edgeSwipeFirst_ = true;
    }
  }
  headerCtl()->setHidden(false);
}

void VZStoreDetailController::viewWillDisappear(bool animated) {
  VZBaseVC::viewWillDisappear(animated);
  MobClick::endLogPageView(virtualStore_ ? "离开虚拟店铺详情页" : "离开实体店铺详情页");
  if (auto nav = navigationController()) nav->navigationBar()->setAlpha(1);
  // The control sits on the shared navigation bar, so it would stay over the next page if it were
  // not hidden here. viewWillAppear shows it again.
  headerCtl()->setHidden(true);
}

// Creates the list and the empty background that later carries the header, the strip and the tabs.
// A second call returns early, so an existing list and its header parts are kept.
void VZStoreDetailController::createFeedView() {
  if (feedView_) return;
  const auto screen = kit::Screen::main().bounds().size;
  const double w = view()->bounds().size.width;
  // Before system 7 the list starts 44 points higher and is 20 shorter: on a screen 480 high that
  // gives y = -44 and a height of 460, against 0 and 480 from system 7 on.
  const kit::Rect frame =
      vzsystem::isSystem7OrLater() ? kit::Rect{0, 0, w, screen.height} : kit::Rect{0, -44, w, screen.height - 20};
  feedView_ = VZRoutes::feedList(4, frame, true, true, false);
  type_ = 4;
  feedView_->setDelegate(weakSelf<VZStoreDetailController>());
  auto grid = feedView_->collectionView();
  grid->setBackgroundColor(kit::Color::clearColor());
  // Uses the value of isMyStore_ that viewDidLoad took from the session, since the shop record has
  // not been asked for yet.
  feedView_->setIsOtherInfo(!isMyStore_);
  feedView_->setIsOtherStore(!isMyStore_);
  grid->setScrollsToTop(true);
  auto top = feedView_->toTopBtn();
  auto f = top->frame();
  f.origin.y = feedView_->listView()->frame().maxY() - 50;
  top->setFrame(f);
  view()->addSubview(feedView_->listView());

  feedView_->setViewType(4);
  if (feedView_->footer()) feedView_->footer()->setHidden(false);
  grid->setNumColsPortrait(2);
  grid->setNumColsLandscape(2);
  feedView_->setTopOriginY(0);

  // The height of 340 is a placeholder until the first reloadView computes the real one.
  feedHeaderBG_ = vzview::filled({0, 0, w, 340}, colorWithHex(0xF2F2F2));
  grid->setHeaderView(feedHeaderBG_);
  if (vzsystem::isSystem7OrLater()) grid->setContentInset({0, 0, 40, 0});
}

// Made on first use, because either the shop record or the scores may come first and both need it.
// Its height is picked at that first call from virtualStore_, and feedHeaderBG_ must already
// exist.
const std::shared_ptr<VZStoreHeader>& VZStoreDetailController::storeHeader() {
  if (!storeHeader_) {
    storeHeader_ = kit::make<VZStoreHeader>();
    storeHeader_->initWithFrame(
        {0, 0, view()->bounds().size.width, virtualStore_ ? VZStoreHeader::kVirtualHeight : VZStoreHeader::kHeight});
    storeHeader_->setBackgroundColor(kit::Color::whiteColor());
    storeHeader_->setDelegate(weakSelf<VZStoreDetailController>());
    feedHeaderBG_->addSubview(storeHeader_);
  }
  return storeHeader_;
}

const std::shared_ptr<VZMyVoucherSelectHeader>& VZStoreDetailController::selectView() {
  if (!selectView_) {
    const double w = view()->bounds().size.width;
    // A virtual shop has one tab fewer, so the same index can mean different tabs: index 1 is 晒单
    // there and 团购 in a physical shop. Code that handles an index has to look at virtualStore_
    // too.
    const std::vector<std::string> titles = virtualStore_
                                                ? std::vector<std::string>{"预约", "晒单", "美甲师"}
                                                : std::vector<std::string>{"预约", "团购", "店铺秀", "美甲师"};
    selectView_ = kit::make<VZMyVoucherSelectHeader>();
    // The y of 278 is provisional; reloadView moves the bar below the header or the strip.
    selectView_->initWithFrame({0, 278, w, kSelectViewHeight}, titles);
    selectView_->setDelegate(weakSelf<VZStoreDetailController>());
    selectView_->setZoomCurrentSelectedTitle(true);
    selectView_->setIsNeedLineView(false);
    selectView_->setTag(kSelectViewTag);
    selectView_->setIsNeedBlur(false);
    selectView_->setBackgroundColor(colorWithHex(0xF2F2F2));
    selectView_->layer()->setBorderWidth(0);
    feedHeaderBG_->addSubview(selectView_);
    auto line = vzfeed::strip(selectView_, {0, kSelectViewHeight - 0.5, w, 0.5}, 0xDFDFDF);
    // The grey line was added last and would cover the moving underline, so the underline is
    // brought forward. Its stored positions keep their x and width but get y = 42 - 1.5 = 40.5 and
    // a height of 1.5, so that it ends exactly at the bar's lower edge. The first position is
    // applied at once to match the first tab.
    if (auto underline = selectView_->floatView()) {
      selectView_->bringSubviewToFront(underline);
      for (auto& r : selectView_->floatViewOffsets()) r = {r.origin.x, kSelectViewHeight - 1.5, r.size.width, 1.5};
      if (!selectView_->floatViewOffsets().empty()) underline->setFrame(selectView_->floatViewOffsets().front());
    }
  }
  return selectView_;
}

// The list of packets is read only when the strip is made; while a strip exists it is returned as
// it is. After removeRedStrip the next call builds a new one.
const std::shared_ptr<redPacketView>& VZStoreDetailController::creatRed(
    const std::vector<std::shared_ptr<VZRedPacketItem>>& reds) {
  if (!redPV_) {
    const double top = storeHeader_ ? storeHeader_->frame().size.height : 0;
    redPV_ = kit::make<redPacketView>();
    redPV_->initWithFrame({0, top, view()->bounds().size.width, kRedStripHeight}, reds);
    redPV_->setDelegate(weakSelf<VZStoreDetailController>());
    feedHeaderBG_->addSubview(redPV_);
  }
  return redPV_;
}

const std::shared_ptr<kit::Button>& VZStoreDetailController::backBtn() {
  if (!backBtn_) {
    backBtn_ = kit::Button::buttonWithType(kit::ButtonType::Custom);
    backBtn_->setFrame({0, orgin_h_, kFloatingButtonSide, kFloatingButtonSide});
    backBtn_->setImage(vzshopimages::png("store_back@2x"), kit::ControlStateNormal);
    backBtn_->addTarget(
        this,
        kit::Control::Action(kit::guard(weakSelf<VZStoreDetailController>(), [this](kit::Control&) { goBack(); })),
        kit::ControlEventTouchUpInside);
  }
  return backBtn_;
}

const std::shared_ptr<kit::Button>& VZStoreDetailController::rightBtn() {
  if (!rightBtn_) {
    rightBtn_ = kit::Button::buttonWithType(kit::ButtonType::Custom);
    // Leaves 8 points to the right edge: on a view 320 wide, x = 320 - 44 - 8 = 268.
    rightBtn_->setFrame(
        {view()->bounds().size.width - kFloatingButtonSide - 8, orgin_h_, kFloatingButtonSide, kFloatingButtonSide});
    rightBtn_->setImage(vzshopimages::png("3tag_dian@2x"), kit::ControlStateNormal);
    rightBtn_->addTarget(this,
                         kit::Control::Action(kit::guard(weakSelf<VZStoreDetailController>(),
                                                         [this](kit::Control&) { rightButtonClick(); })),
                         kit::ControlEventTouchUpInside);
  }
  return rightBtn_;
}

const std::shared_ptr<kit::Control>& VZStoreDetailController::headerCtl() {
  if (!headerCtl_) {
    headerCtl_ = kit::make<kit::Control>();
    // Centres a clear touch area of 60 by 40 on the bar: on a screen 320 wide, x = (320 - 60) / 2
    // = 130.
    headerCtl_->initWithFrame({(kit::Screen::main().bounds().size.width - 60) / 2, 0, 60, 40});
    headerCtl_->setBackgroundColor(kit::Color::clearColor());
    headerCtl_->addTarget(this,
                          kit::Control::Action(kit::guard(weakSelf<VZStoreDetailController>(),
                                                          [this](kit::Control&) { headerCtlClick(); })),
                          kit::ControlEventTouchUpInside);
  }
  return headerCtl_;
}

// Shows an error only while a page of this class is on top, so a late failure does not put a
// message over some other page. Without a navigation controller nothing is shown.
void VZStoreDetailController::reportFailure(const std::optional<kit::Error>& error, const json& response) {
  auto nav = navigationController();
  if (nav && std::dynamic_pointer_cast<VZStoreDetailController>(nav->topViewController()))
    showNetWrokError(error, response);
}

// Clearing the pointer matters as much as removing the view, because reloadView tests redPV_ to
// decide whether the strip's 58 points count. Callers follow up with reloadView to close the gap.
void VZStoreDetailController::removeRedStrip() {
  if (!redPV_) return;
  redPV_->removeFromSuperview();
  redPV_.reset();
}

// The first two calls are made for their effect: they create the header and the tabs if needed, so
// storeHeader_ is set when the data goes in.
void VZStoreDetailController::fillHeader() {
  storeHeader();
  selectView();
  storeHeader_->dataWithObjcet(distanceItem_, isMyStore_, virtualStore_);
}

// Starts three independent requests for the same shop. Callbacks that capture self keep the page
// alive until the answer comes, while the guarded ones hold it weakly.
void VZStoreDetailController::getStoreRedPacked() {
  if (!storeIdParameter_) return;
  const json parameters{{"store_id", *storeIdParameter_}};
  auto weak = weakSelf<VZStoreDetailController>();
  auto self = this->self<VZStoreDetailController>();

  shopService_->checkStoreRedPackets(
      parameters,
      [self](const std::string&, const json& response) {
        const auto has = lq::convert::integerFromText(
            lq::convert::textOf(response.is_object() && response.contains("content") ? response["content"] : json())
                .value_or(""));
        // Only a content that reads as 1 leads to the request for the packets. A missing,
        // unreadable or different value counts as no packets.
        if (has && *has == 1) {
          self->loadRedPackets();
        } else {
          self->removeRedStrip();
        }
        // Lays the page out without waiting for loadRedPackets, which calls reloadView itself once
        // its own answer is in.
        self->reloadView();
      },
      kit::guard(weak, [this](const std::optional<kit::Error>&, const json&) {
        removeRedStrip();
        reloadView();
      }));

  shopService_->getShopInformation(
      parameters,
      [self](const std::string&, const std::shared_ptr<VZShopProfileItem>& shop) {
        // An answer without a shop keeps the item the opener passed, so the header can still be
        // filled from it.
        if (shop) self->distanceItem_ = shop;
        self->isMyStore_ = false;
        const auto& item = self->distanceItem_;
        std::string owner;
        // The owner record's id comes first and store_owner_id is the fallback. Ids are compared
        // as text, and an unknown owner leaves isMyStore_ false, whatever viewDidLoad had assumed.
        if (item && item->ownerItem && item->ownerItem->user_id) owner = std::to_string(*item->ownerItem->user_id);
        if (owner.empty() && item && item->store_owner_id) owner = std::to_string(*item->store_owner_id);
        const auto& me = self->gdm()->userId();
        if (!owner.empty() && me && *me == owner) self->isMyStore_ = true;
        // Values other than 0 and 1, or a missing type, leave the flag as it was. It has to be
        // settled before fillHeader, which may create the header and the tabs from it.
        if (item && item->store_type) {
          if (*item->store_type == 1) self->virtualStore_ = true;
          if (*item->store_type == 0) self->virtualStore_ = false;
        }
        self->fillHeader();
        self->reloadView();
      },
      [self](const std::optional<kit::Error>& error, const json& response) {
        self->reportFailure(error, response);
        self->fillHeader();
      });

  // The type is kept on the service and is not part of the parameters, so it must be set before
  // the request.
  shopService_->setEvalutionType(0);
  shopService_->getEvaluationInfo(
      parameters,
      kit::guard(weak,
                 [this](const std::string&, const std::shared_ptr<VZEvalutionItem>& evaluation) {
                   const auto grades = evaluation ? evaluation->total_store_grade : nullptr;
                   // Takes a pointer to one grade field and formats it with one decimal, so 4.75
                   // or 4.8 both fit the label. A missing grade, or no grades at all, gives "0.0".
                   auto grade = [&](std::optional<double> evaluationGradeItem::*field) {
                     char text[32];
                     std::snprintf(text, sizeof text, "%0.1f", grades ? ((*grades).*field).value_or(0) : 0.0);
                     return std::string(text);
                   };
                   auto& header = storeHeader();
                   header->score_view()->setLabelValue1(grade(&evaluationGradeItem::average_image_grade),
                                                        grade(&evaluationGradeItem::average_punctual_grade),
                                                        grade(&evaluationGradeItem::average_effect_grade),
                                                        grade(&evaluationGradeItem::average_server_grade));
                   // Turns an average out of 5 into a share of the stars: 4.5 / 5 = 0.9.
                   header->starView()->setScorePercent(grades ? grades->average_grade.value_or(0) / 5 : 0);
                 }),
      [self](const std::optional<kit::Error>& error, const json& response) {
        auto& header = self->storeHeader();
        header->score_view()->setLabelValue1("0", "0", "0", "0");
        header->starView()->setScorePercent(0);
        self->reportFailure(error, response);
      });
}

void VZStoreDetailController::loadRedPackets() {
  std::string id = distanceItem_ && distanceItem_->store_id ? std::to_string(*distanceItem_->store_id) : "";
  // Falls back from the item's id to the page's id, and to "0" when neither is usable, so the
  // request carries a store_id in every case.
  if (id.empty()) id = VZStringUtil::shareInstance()->isNONil(store_id_) ? *store_id_ : "0";
  payService_->getStoreRedPacketsList(
      json{{"red_status", 0}, {"red_type", 0}, {"store_id", id}}, false,
      kit::guard(weakSelf<VZStoreDetailController>(),
                 [this](const std::string&, const VZPayService::RedPacketList& reds) {
                   // Stored before the strip is built, because redPackeClickAtIndex looks the
                   // tapped index up in this array.
                   redsArray_ = reds;
                   if (!redsArray_.empty()) {
                     creatRed(redsArray_);
                   } else {
                     removeRedStrip();
                   }
                   reloadView();
                 }),
      [self = this->self<VZStoreDetailController>()](const std::optional<kit::Error>& error, const json& response) {
        self->reportFailure(error, response);
        self->removeRedStrip();
        self->reloadView();
      });
}

// Stacks header, strip and tabs from the top and sizes the background to fit. With a header 300
// high at y = 0 and a strip, the strip starts at 300, the tabs at 358 and the background is 300 +
// 58 + 45 = 403 high. Without a strip the tabs start at 300 and the height is 345.
void VZStoreDetailController::reloadView() {
  const double headerHeight = storeHeader_ ? storeHeader_->frame().size.height : 0;
  const double H = headerHeight + kRedStripHeight + kTabsHeight;
  const double headerY = storeHeader_ ? storeHeader_->frame().origin.y : 0;
  auto bg = feedHeaderBG_->frame();
  if (redPV_) {
    bg.size.height = H;
    auto strip = redPV_->frame();
    strip.origin.y = headerY + headerHeight;
    redPV_->setFrame(strip);
    // While the tabs are pinned their frame belongs to the scrolling code, so it is left alone
    // here.
    if (!floating_ && selectView_) {
      auto tabs = selectView_->frame();
      tabs.origin.y = strip.maxY();
      selectView_->setFrame(tabs);
    }
  } else {
    bg.size.height = H - kRedStripHeight;
    if (!floating_ && selectView_) {
      auto tabs = selectView_->frame();
      tabs.origin.y = headerY + headerHeight;
      selectView_->setFrame(tabs);
    }
  }
  feedHeaderBG_->setFrame(bg);
  // The background is handed to the grid again after its frame has changed, and the reload then
  // lays the list out under the new height.
  feedView_->collectionView()->setHeaderView(feedHeaderBG_);
  feedView_->collectionView()->reloadData();
}

// Claims one packet at a time: loadingRed_ blocks further taps until the answer, and both
// callbacks clear it.
void VZStoreDetailController::redPackeClickAtIndex(long index) {
  if (!gdm()->isLogin()) {
    showErrorTip(*this, "您还没有登录,请登录.");
    showLoginVC(false);
    return;
  }
  if (loadingRed_) {
    showErrorTip(*this, "正在获取红包，请稍后");
    return;
  }
  // Must stand before the flag is set: returning here afterwards would leave loadingRed_ on and
  // refuse every later tap.
  if (index < 0 || index >= static_cast<long>(redsArray_.size()) || !redsArray_[index]) return;
  loadingRed_ = true;
  auto self = this->self<VZStoreDetailController>();
  // A packet without an id (the list reads a missing one as "(null)") sends nothing: the request
  // fails at once and the flag clears.
  json parameters = json::object();
  if (const auto& id = redsArray_[index]->red_id; VZStringUtil::shareInstance()->isNONil(id))
    parameters["root_id"] = *id;
  payService_->getARedPacket(
      parameters,
      [self](const std::string&, const json& response) {
        self->takeRedPacket(response);
        self->loadingRed_ = false;
      },
      [self](const std::optional<kit::Error>& error, const json& response) {
        self->reportFailure(error, response);
        self->loadingRed_ = false;
      });
}

void VZStoreDetailController::takeRedPacket(const json& response) {
  const json& content = response.is_object() && response.contains("content") ? response["content"] : json();
  // Checks for the key first, because reading a missing key from a const json object is not
  // allowed. A missing field becomes null and ends up as empty text in the amounts.
  auto field = [&](const char* key) { return content.is_object() && content.contains(key) ? content[key] : json(); };
  const std::string start = VZRedPacketItem::validityDateText(field("red_start_time"));
  const std::string end = VZRedPacketItem::validityDateText(field("red_end_time"));
  const std::string amountTitle = "金额：";
  const std::string value = lq::convert::textOf(field("red_value")).value_or("") + "元";
  const std::string condition = "（满" + lq::convert::textOf(field("red_min_order_val")).value_or("") + "元可用）";
  const std::string message =
      amountTitle + value + condition + "\n有效期：" + start + "- " + end + "\n请在“我”的页面“我的红包”里查看";
  kit::AttributedString styled(message);
  // Lengths come from kit::text::length, since size() would count UTF-8 bytes, 9 for the title's
  // three characters. With a value of 5 the title covers {0, 3}, "5元" covers {3, 2}, and the grey
  // style takes the rest from 5 on.
  const int64_t titleLength = kit::text::length(amountTitle);
  const int64_t valueLength = kit::text::length(value);
  styled.addAttributes(textStyle(0x333333, 14), {0, titleLength});
  styled.addAttributes(textStyle(0xFF4770, 14), {titleLength, valueLength});
  styled.addAttributes(textStyle(0x999999, 13),
                       {titleLength + valueLength, styled.length() - titleLength - valueLength});
  auto alert = kit::make<kit::AlertView>();
  alert->initWithTitle("领取成功", "", {}, std::string("确定"), {});
  alert->setAttributedMessage(styled);
  alert->show();
}
