/*
 * Runs the page of one goods, from the first request to the shop's further goods at its end.
 * Loading builds the top bar and asks for the goods; the answer builds the head, table and bottom
 * bar and then starts the requests for grades, evaluations and red packets. The loaded records
 * live in sections_, which also decides row kinds, counts and heights, while this class owns the
 * views and the further goods. Request callbacks hold the page weakly, so a pending request does
 * not keep it alive, and views made after loading may still be null before that.
 */
#include "goods/VZOrderGoodsDetailVC.h"

#include <nlohmann/json.hpp>

#include "foundation/values/VZIndex.h"
#include "foundation/values/VZStringUtil.h"
#include "foundation/views/UIColor+Hex.h"
#include "foundation/views/UIViewController+HUD.h"
#include "foundation/views/VZFont.h"
#include "foundation/views/VZPlainView.h"
#include "goods/VZGoodsDetailBottomView.h"
#include "goods/VZGoodsDetailLayout.h"
#include "goods/VZGoodsDetailTopView.h"
#include "kit/controls/Button.h"
#include "kit/controls/ImageView.h"
#include "kit/controls/Label.h"
#include "kit/core/Guard.h"
#include "kit/core/Notification.h"
#include "kit/core/RunLoop.h"
#include "kit/lists/CollectionView.h"
#include "kit/screens/NavigationController.h"
#include "kit/system/Device.h"
#include "lq/Convert.h"
#include "lq/views/RefreshFooter.h"
#include "pay/VZPayService.h"
#include "service/orders/VZSubscribeListItem.h"
#include "service/records/VZEvalutionItem.h"
#include "service/records/VZMantleStoreItem.h"
#include "service/records/VZUserInfoItem.h"
#include "service/session/GlobalDataModel.h"
#include "service/session/VZSessionNotifications.h"
#include "service/users/VZUserService.h"
#include "shop/VZShopService.h"
#include "ui/VZRoutes.h"
#include "ui/lists/VZFeedList.h"
#include "ui/routes/VZEvaluationRoutes.h"
#include "ui/routes/VZFeedRoutes.h"
#include "ui/routes/VZGoodsRoutes.h"
#include "ui/routes/VZShopRoutes.h"
#include "umeng/MobClick.h"

using nlohmann::json;

namespace {

constexpr double kNavHeight = 64;
constexpr double kBottomBarHeight = 53;
constexpr double kMoreGoodsFooterHeight = 47;

// Section and row are both part of the identifier, so a cell is reused only at its own index path:
// section 2, row 1 ends in "21". Cells that fill themselves once, such as the tags row, depend on
// not being handed to another row.
std::string cellIdentifier(const kit::IndexPath& ip) {
  return "OrderGoodsDetailCellIdentifier" + std::to_string(ip.section) + std::to_string(ip.row);
}

std::shared_ptr<kit::View> blankView(double height) {
  return vzview::filled({0, 0, vzgoodsdetail::screenWidth(), height}, kit::Color::clearColor());
}

// The scroll view a list view shows its items in: the view itself or its first scrolling
// descendant.
std::shared_ptr<kit::ScrollView> scrollingViewOf(const std::shared_ptr<kit::View>& view) {
  if (!view) return nullptr;
  if (auto scroll = std::dynamic_pointer_cast<kit::ScrollView>(view)) return scroll;
  for (const auto& sub : view->subviews()) {
    // The search goes depth first, so a scroll view nested in an earlier child wins over a later
    // child that is one itself.
    if (auto found = scrollingViewOf(sub)) return found;
  }
  return nullptr;
}

}  // namespace

VZOrderGoodsDetailVC::~VZOrderGoodsDetailVC() {
  // A page closed before its goods arrived has no table. Otherwise the table may be held elsewhere
  // and outlive the page, so the observer registered for this page is removed first.
  if (contentTableView_) contentTableView_->removeContentOffsetObserver(this);
}

// Appearing and loading.

void VZOrderGoodsDetailVC::viewDidLoad() {
  VZBaseVC::viewDidLoad();
  // The order matters: the request below uses the services made here, and its callbacks set the
  // alpha of the bar made next.
  createModels();
  createNavBar();
  const auto* strings = VZStringUtil::shareInstance().get();
  // The request dereferences both ids without another check, so it may start only when both are
  // present.
  if (strings->isNONil(storeID_) && strings->isNONil(goodsID_)) getGoodsInfoWithGoodsId();
  // The chat button follows the login: the shop's owner who signs in here loses it.
  auto& center = kit::NotificationCenter::defaultCenter();
  for (const char* name : {vzsession::kLoginSuccess, vzsession::kLogOut})
    center.addObserver(this, name,
                       kit::guard(weakSelf<VZOrderGoodsDetailVC>(), [this](const kit::Notification&) { offerChat(); }));
}

void VZOrderGoodsDetailVC::viewWillAppear(bool animated) {
  VZBaseVC::viewWillAppear(animated);
  MobClick::beginLogPageView("进入预约款型详情页");
  if (auto nav = navigationController()) nav->setNavigationBarHidden(true, animated);
  VZRoutes::hidesTabBar(true, true);
  if (customNavView_) customNavView_->applyStatusBarStyle(*this);
  offerChat();
}

void VZOrderGoodsDetailVC::viewWillDisappear(bool animated) {
  VZBaseVC::viewWillDisappear(animated);
  MobClick::endLogPageView("离开预约款型详情页");
  // Takes back what viewWillAppear changed, so that the next screen gets its navigation bar and
  // status bar style again.
  if (auto nav = navigationController()) nav->setNavigationBarHidden(false, animated);
  VZOrderDetailCustomNavView::restoreStatusBarStyle();
}

void VZOrderGoodsDetailVC::createModels() {
  sections_->createServices();
  // A user service set before loading is kept; one is made only when there is none.
  if (!userService()) {
    auto users = kit::make<VZUserService>();
    users->init();
    setUserService(users);
  }
  // The page owns sections_, which keeps these handlers. A strong pointer to the page in them
  // would close a cycle, and neither would be freed.
  auto weak = weakSelf<VZOrderGoodsDetailVC>();
  sections_->setFailureHandler([weak](const std::optional<kit::Error>& error, const json& response) {
    if (auto self = weak.lock()) self->reportFailure(error, response);
  });
  sections_->setRedPacketsHandler([weak] {
    if (auto self = weak.lock()) self->setStoreHasRedPacket();
  });
}

void VZOrderGoodsDetailVC::createNavBar() {
  if (customNavView_) return;
  customNavView_ = kit::make<VZOrderDetailCustomNavView>();
  customNavView_->initWithFrame({0, 0, vzgoodsdetail::screenWidth(), kNavHeight});
  customNavView_->setDelegate(
      std::dynamic_pointer_cast<VZOrderDetailCustomNavViewDelegate>(self<VZOrderGoodsDetailVC>()));
  customNavView_->toolbarView()->setAlpha(0);
  // The bar's buttons show pictures only: their names for screen readers.
  customNavView_->backButton()->setAccessibilityLabel("返回");
  customNavView_->shareButton()->setAccessibilityLabel("分享");
  view()->addSubview(customNavView_);
  // The whole bar stays invisible until loading ends. Success, failure and the lack of a network
  // each set it back to 1, so that the user can always leave by its back button.
  customNavView_->setAlpha(0);
}

bool VZOrderGoodsDetailVC::isGoodsPageVisible() const {
  auto nav = navigationController();
  // The test is on the class, not on this object: when one goods page lies on top of another, the
  // lower one also gets true.
  return nav && std::dynamic_pointer_cast<VZOrderGoodsDetailVC>(nav->visibleViewController());
}

// A failure that arrives after the user has moved on to another kind of screen is dropped without
// a message.
void VZOrderGoodsDetailVC::reportFailure(const std::optional<kit::Error>& error, const json& response) {
  if (isGoodsPageVisible()) showNetWrokError(error, response);
}

void VZOrderGoodsDetailVC::getGoodsInfoWithGoodsId() {
  if (!checkNetWork()) {
    showNoNetTip();
    customNavView_->setAlpha(1);
    return;
  }
  showLoadingView(*this, std::string("正在加载数据"));
  auto weak = weakSelf<VZOrderGoodsDetailVC>();
  sections_->shopService()->getStoreSpecialGoods(
      json{{"store_id", *storeID_}, {"goods_id", *goodsID_}},
      [weak](const std::string&, const std::shared_ptr<VZSubscribeListItem>& goods) {
        // The answer is handled half a second after it arrives, on the main run loop. The block
        // does not test the locked pointer, so it relies on the guard to run it only while the
        // page exists.
        kit::RunLoop::main().performAfter(0.5, kit::guard(weak, [weak, goods] {
                                            auto self = weak.lock();
                                            hidLoadingView(*self);
                                            const auto& sections = self->sections_;
                                            // The goods must be stored before the views are built,
                                            // because setUpGoodsDetailViews reads them back
                                            // through goodsItem().
                                            sections->setGoodsItem(goods);
                                            self->setUpGoodsDetailViews();
                                            self->customNavView_->setAlpha(1);
                                            // The table and bottom bar were added after the top
                                            // bar and would otherwise lie over it.
                                            self->view()->bringSubviewToFront(self->customNavView_);
                                            sections->getStoreScore();
                                            sections->getOneGoodsEvaluation();
                                            sections->getEvalutionCountOfGoods();
                                            self->checkStoreHasRed();
                                          }));
      },
      [weak](const std::optional<kit::Error>& error, const json& response) {
        auto self = weak.lock();
        if (!self) return;
        hidLoadingView(*self);
        self->customNavView_->setAlpha(1);
        self->reportFailure(error, response);
      });
}

void VZOrderGoodsDetailVC::setUpGoodsDetailViews() {
  const auto screen = kit::Screen::main().bounds().size;
  const double w = screen.width, h = screen.height;
  const auto me = self<VZOrderGoodsDetailVC>();

  goodsDetailTopView_ = kit::make<VZGoodsDetailTopView>();
  // The height w + 105 is provisional, 480 on a screen 375 wide. The height the view reports
  // replaces it before the view is handed to the table as its head.
  goodsDetailTopView_->initWithFrame({0, 0, w, w + 105}, goodsItem());
  goodsDetailTopView_->setDelegate(std::dynamic_pointer_cast<VZGoodsDetailTopViewDelegate>(me));
  auto top = goodsDetailTopView_->frame();
  top.size.height = goodsDetailTopView_->getSelfHeight();
  goodsDetailTopView_->setFrame(top);

  auto weak = weakSelf<VZOrderGoodsDetailVC>();
  // The table ends 3 points below the top edge of the bottom bar: with h = 667 it reaches 617,
  // while the bar starts at 614. The bar is added later and so covers that strip.
  contentTableView_ =
      sections_->makeTable(me, *view(), {0, 0, w, h - 50}, 0xE5E5E5, goodsDetailTopView_, [weak](double y) {
        if (auto self = weak.lock()) self->contentOffsetChanged(y);
      });

  bottomView_ = kit::make<VZGoodsDetailBottomView>();
  bottomView_->initGoodsBottomWithFrame({0, h - kBottomBarHeight, w, kBottomBarHeight});
  bottomView_->setBackgroundColor(kit::Color::whiteColor());
  bottomView_->layer()->setBorderWidth(0.5);
  bottomView_->layer()->setBorderColor(colorWithHex(0xCDCDCD));
  bottomView_->setDelegate(std::dynamic_pointer_cast<VZGoodsDetailBottomViewDelegate>(me));
  view()->addSubview(bottomView_);
  // Needed again here, since the page normally appears before its goods arrive, when there is no
  // bottom bar yet.
  offerChat();

  moreGoodsFooter_ = lq::RefreshFooter::attachTo(contentTableView_, kit::guard(weak, [this] { getMoreGoodsStyle(); }));
  // Nothing has scrolled yet, so the top bar is given its look for offset 0 by hand.
  contentOffsetChanged(0);
}

// More goods of the shop.

void VZOrderGoodsDetailVC::getMoreGoodsStyle() {
  const auto& goods = goodsItem();
  const auto& shop = goods ? goods->store_info : nullptr;
  // Without a shop id there is nothing to ask for, but the refresh must still be ended, or the
  // footer would stay in its loading state.
  if (!shop || !shop->store_id) {
    if (moreGoodsFooter_) moreGoodsFooter_->endRefreshing();
    return;
  }
  auto weak = weakSelf<VZOrderGoodsDetailVC>();
  shopService()->getGoodsDetailMoreGoods(
      json{{"store_id", *shop->store_id}, {"page_size", 6}},
      [weak](const std::string&, const VZShopService::GoodsList& goods) {
        auto self = weak.lock();
        if (!self) return;
        const auto current = self->goodsItem()->goods_id;
        for (const auto& g : goods) {
          // The shop's list can contain the goods this page already shows, which is left out: six
          // answers may give only five cards. Null entries are dropped too, so feedArray_ holds
          // none.
          if (g && g->goods_id != current) self->feedArray_.push_back(g);
        }
        self->setUpContentTableViewFooter();
      },
      [weak](const std::optional<kit::Error>& error, const json& response) {
        auto self = weak.lock();
        if (!self) return;
        // The footer stays ready: dragging past the end again asks once more.
        if (self->moreGoodsFooter_) self->moreGoodsFooter_->endRefreshing();
        self->reportFailure(error, response);
      });
}

void VZOrderGoodsDetailVC::setUpContentTableViewFooter() {
  // An answer, even an empty one, retires the drag footer for good. Clearing its block keeps a
  // later drag from loading the same goods again and appending them to feedArray_ twice.
  if (moreGoodsFooter_) {
    moreGoodsFooter_->endRefreshing();
    moreGoodsFooter_->setHidden(true);
    moreGoodsFooter_->setRefreshingBlock(nullptr);
  }
  if (feedArray_.empty()) {
    if (isGoodsPageVisible()) showErrorTip(*this, "该店无更多款式了");
    return;
  }
  const auto screen = kit::Screen::main().bounds().size;
  // The list starts at full screen size so that the cards can be laid out at the right width; its
  // final height is known only after that.
  feedViewOfTableViewFooter_ = VZRoutes::feedList(4, {0, 0, screen.width, screen.height}, false, false, false);
  feedViewOfTableViewFooter_->setDelegate(std::dynamic_pointer_cast<VZFeedViewDelegate>(self<VZOrderGoodsDetailVC>()));
  feedViewOfTableViewFooter_->setIsSearch(true);
  auto list = feedViewOfTableViewFooter_->listView();
  list->setBackgroundColor(kit::Color::clearColor());
  VZFeedList::Items items(feedArray_.begin(), feedArray_.end());
  feedViewOfTableViewFooter_->didLoadDataFinish(items, true);
  // Layout is forced here and on the grid below so that contentSize is current when it is read.
  list->layoutIfNeeded();
  if (auto grid = scrollingViewOf(list)) {
    // The table does the scrolling. The grid is stretched to show its cards at full height and
    // must not catch the drag itself.
    grid->setScrollEnabled(false);
    grid->layoutIfNeeded();
    const double content = grid->contentSize().height;
    auto frame = list->frame();
    frame.size.height = content;
    list->setFrame(frame);
    auto gridFrame = grid->frame();
    // The grid is made taller than the list around it by the top bar's height: a content of 900
    // gives a list of 900 and a grid of 964.
    gridFrame.size.height = content + kNavHeight;
    grid->setFrame(gridFrame);
    grid->setContentInset({});
  }
  contentTableView_->beginUpdates();
  // The footer is set only once its frame has the final height, so that the table makes room for
  // all the cards.
  contentTableView_->setTableFooterView(list);
  contentTableView_->endUpdates();
}

void VZOrderGoodsDetailVC::didSelectCell(VZFeedView&, lq::WaterfallGridCell&, int64_t index) {
  // The feed was filled from feedArray_ in the same order, so a card's index is valid here as
  // well.
  if (!vzindex::within(feedArray_, index) || !feedArray_[index]) return;
  const auto& goods = feedArray_[index];
  // A missing id stays missing instead of turning into a text such as "0".
  auto text = [](const std::optional<int64_t>& id) { return id ? std::optional(std::to_string(*id)) : std::nullopt; };
  pushVC(VZRoutes::goods(text(goods->goods_id), text(goods->store_id)));
}

// The top bar.

void VZOrderGoodsDetailVC::contentOffsetChanged(double y) {
  if (!customNavView_) return;
  customNavView_->followContentOffset(y);
  customNavView_->applyStatusBarStyle(*this);
}

void VZOrderGoodsDetailVC::clickBackButton() {
  goBack();
}

// The table.

int64_t VZOrderGoodsDetailVC::numberOfSectionsInTableView(kit::TableView&) {
  // The count is fixed, and the footers and taps below treat section 2 as the last one.
  return 3;
}

int64_t VZOrderGoodsDetailVC::numberOfRowsInSection(kit::TableView&, int64_t section) {
  return sections_->numberOfRowsInSection(section);
}

std::shared_ptr<kit::TableViewCell> VZOrderGoodsDetailVC::cellForRowAtIndexPath(kit::TableView& table,
                                                                                const kit::IndexPath& ip) {
  const auto row = sections_->rowAt(ip);
  auto data = sections_->rowData(row);
  data.cellDelegate = self<VZOrderGoodsDetailVC>();
  auto cell = VZRoutes::goodsShotCell(table, cellIdentifier(ip), row, data);
  cell->setSelectionStyle(kit::TableViewCellSelectionStyle::None);
  cell->setBackgroundColor(kit::Color::whiteColor());
  return cell;
}

std::optional<double> VZOrderGoodsDetailVC::heightForRowAtIndexPath(kit::TableView&, const kit::IndexPath& ip) {
  return sections_->heightForRow(ip);
}

std::optional<double> VZOrderGoodsDetailVC::heightForHeaderInSection(kit::TableView&, int64_t) {
  return 0.1;
}

std::shared_ptr<kit::View> VZOrderGoodsDetailVC::viewForHeaderInSection(kit::TableView&, int64_t) {
  return blankView(0.1);
}

std::optional<double> VZOrderGoodsDetailVC::heightForFooterInSection(kit::TableView&, int64_t section) {
  return section == 2 ? kMoreGoodsFooterHeight : 10;
}

// The view's height must match heightForFooterInSection, so both use 47 for the last section and
// 10 for the others.
std::shared_ptr<kit::View> VZOrderGoodsDetailVC::viewForFooterInSection(kit::TableView&, int64_t section) {
  return section == 2 ? moreGoodsHint() : blankView(10);
}

std::shared_ptr<kit::View> VZOrderGoodsDetailVC::moreGoodsHint() {
  const double w = vzgoodsdetail::screenWidth();
  auto footer = blankView(kMoreGoodsFooterHeight);
  const std::string text = "继续拖动，查看本店其他款式";
  // The extra 24 leaves 12 points on each side of the centred text, which become the gaps to the
  // two lines.
  const double width = vzgoodsdetail::textWidth(text, vzfont::appFont(12), 15) + 24;
  auto hint = vzgoodsdetail::label({(w - width) / 2, (kMoreGoodsFooterHeight - 15) / 2, width, 15}, vzfont::appFont(12),
                                   0x999999, text);
  hint->setTextAlignment(kit::TextAlignment::Center);
  footer->addSubview(hint);
  // The lines fill what the hint leaves, less 15 at each screen edge. With w = 375 and width =
  // 200, the hint starts at 87.5 and each line is 72.5 long: one runs from 15 to 87.5, the other
  // from 287.5 to 360.
  const double ruleLength = (w - width - 30) / 2;
  const double y = kMoreGoodsFooterHeight / 2;
  footer->addSubview(vzgoodsdetail::rule({15, y, ruleLength, 0.5}, 0xDFDFDF));
  footer->addSubview(vzgoodsdetail::rule({hint->frame().maxX(), y, ruleLength, 0.5}, 0xDFDFDF));
  return footer;
}

void VZOrderGoodsDetailVC::didSelectRowAtIndexPath(kit::TableView&, const kit::IndexPath& ip) {
  if (ip.section == 1 && ip.row == 0) {
    if (!checkNetWork()) {
      showNoNetTip();
      return;
    }
    const auto& countItem = evaluOfGoodsCountItem();
    const auto& counts = countItem ? countItem->evaluation_count : nullptr;
    const auto& goods = goodsItem();
    // The counts come from a request of their own and may not be there yet when the user taps.
    // Missing counts, a missing total and a total of 0 all leave the tap without effect, so an
    // empty list is not opened.
    if (!counts || counts->all_count.value_or(0) <= 0 || !goods || !goods->goods_id) return;
    pushVC(VZRoutes::evaluationList(1, std::to_string(*goods->goods_id)));
    return;
  }
  const auto subscribe = sections_->isSubscribe();
  // The second row of the last section leads to navigation only when isSubscribe is 1 or 3; for
  // other values the tap does nothing.
  if (ip.section == 2 && ip.row == 1 && (subscribe == 1 || subscribe == 3)) toNavAddress();
}

void VZOrderGoodsDetailVC::clickShop() {
  const auto& goods = goodsItem();
  // Each link is tested before the id is used, so goods without a shop record or shop id open no
  // page.
  if (!goods || !goods->store_info || !goods->store_info->store_id) return;
  pushVC(VZRoutes::store(std::to_string(*goods->store_info->store_id)));
}

void VZOrderGoodsDetailVC::clickMoreArea() {
  // The open or closed state lives in sections_, which supplies both the row's data and its
  // height, so the page keeps no copy that could disagree.
  sections_->toggleMoreArea();
}
