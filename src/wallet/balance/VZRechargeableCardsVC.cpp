/*
 * Shows a one-column list whose contents live in cardsList_. viewDidLoad() makes the service,
 * builds the list, attaches the refresh header and footer, and then loads. Pulling down replaces
 * cardsList_, loading more appends to it, and both then reload the list, which takes its count and
 * cells from that vector. Taps lead to other pages through pushVC(), with a login check before
 * buying or exchanging. The exchange button sits on the navigation bar, outside the page's own
 * view, so the appear and disappear methods have to show and hide it.
 */
#include "wallet/balance/VZRechargeableCardsVC.h"

#include <nlohmann/json.hpp>

#include "foundation/values/VZIndex.h"
#include "foundation/values/VZSystemVersion.h"
#include "foundation/views/UIColor+Hex.h"
#include "foundation/views/UIViewController+HUD.h"
#include "foundation/views/VZFont.h"
#include "foundation/views/VZLabel.h"
#include "foundation/views/VZPlainView.h"
#include "foundation/views/VZScreenScale.h"
#include "kit/controls/Button.h"
#include "kit/controls/ImageView.h"
#include "kit/controls/Label.h"
#include "kit/core/Guard.h"
#include "kit/screens/NavigationBar.h"
#include "kit/system/Device.h"
#include "lq/views/RefreshFooter.h"
#include "lq/views/RefreshHeader.h"
#include "pay/VZPayService.h"
#include "service/VZServices.h"
#include "service/orders/VZRechargebleCardItem.h"
#include "service/session/GlobalDataModel.h"
#include "ui/VZRoutes.h"
#include "ui/controls/VZFeedViews.h"
#include "umeng/MobClick.h"
#include "wallet/balance/VZCardsCell.h"
#include "wallet/balance/VZExchangeVC.h"
#include "wallet/balance/VZRechargeVC.h"

using json = nlohmann::json;

namespace {

constexpr double kHeaderHeight = 40;

// The label's grey equals the fill of headerView(), so its frame does not stand out as a box on
// the header.
std::shared_ptr<kit::Label> captionLabel(const kit::Rect& frame, const std::string& text) {
  auto label = vzlabel::make(frame, 12, 0x666666);
  label->setBackgroundColor(colorWithHex(0xF2F2F2));
  label->setText(text);
  return label;
}

}  // namespace

void VZRechargeableCardsVC::viewDidLoad() {
  VZBaseVC::viewDidLoad();
  setTitle("余额充值");
  // Must run before loadData(), which calls payService_ without a null check.
  createModel();
  rightBtn();
  const auto& list = cardsCollectionView();
  view()->addSubview(list);
  auto weak = weakSelf<VZRechargeableCardsVC>();
  // Both refresh controls are attached before the first load because the request's callbacks use
  // header_ and footer_ unchecked. Their actions hold the page by a weak reference, so controls
  // the page owns do not own it in turn.
  header_ = lq::RefreshHeader::attachTo(list, kit::guard(weak, [this] { loadData(); }));
  footer_ = lq::RefreshFooter::attachTo(list, kit::guard(weak, [this] { loadMoreData(); }));
  // Put up here and not in loadData(), so a later pull shows only the refresh header. Each way out
  // of loadData() takes it down: no network, success and failure.
  showLoadingView(*this, "加载中...");
  loadData();
}

void VZRechargeableCardsVC::createModel() {
  vzservices::madeOnce(payService_);
}

void VZRechargeableCardsVC::viewWillAppear(bool animated) {
  VZBaseVC::viewWillAppear(animated);
  MobClick::beginLogPageView("进入充值卡页面");
  if (auto nav = navigationController()) {
    const auto bar = nav->navigationBar()->bounds().size;
    // Worked out again on each appearance from the bar's current size. A bar 320 wide and 44 high
    // puts the 60 by 40 button at x 260, y 2: flush right and centred vertically.
    rightBtn()->setFrame({bar.width - 60, (bar.height - 40) / 2, 60, 40});
    nav->navigationBar()->addSubview(rightBtn());
  }
  rightBtn()->setHidden(false);
  VZRoutes::hidesTabBar(true, true);
}

void VZRechargeableCardsVC::viewWillDisappear(bool animated) {
  VZBaseVC::viewWillDisappear(animated);
  MobClick::endLogPageView("离开充值卡页面");
  // The bar belongs to the navigation controller and stays when this page goes, so without this
  // the button would remain on the bar over the next page. viewWillAppear() reverses it.
  rightBtn()->setHidden(true);
}

// Built on the first call and kept, still without a frame; viewWillAppear() places it. Later calls
// return the same button, so its action is added just once.
const std::shared_ptr<kit::Button>& VZRechargeableCardsVC::rightBtn() {
  if (!rightBtn_) {
    rightBtn_ = kit::Button::buttonWithType(kit::ButtonType::Custom);
    rightBtn_->setTitle("兑换", kit::ControlStateNormal);
    rightBtn_->setTitleColor(colorWithHex(0x666666), kit::ControlStateNormal);
    rightBtn_->titleLabel()->setFont(vzfont::appFont(15));
    rightBtn_->addTarget(
        this, std::function<void()>(kit::guard(weakSelf<VZRechargeableCardsVC>(), [this] { exchangeCard(); })),
        kit::ControlEventTouchUpInside);
  }
  return rightBtn_;
}

// Built on the first call and kept. The page owns the list and the list gets the page back as a
// weak reference for layout delegate, data source and delegate, which avoids an ownership cycle.
const std::shared_ptr<kit::CollectionView>& VZRechargeableCardsVC::cardsCollectionView() {
  if (!cardsCollectionView_) {
    auto layout = kit::make<lq::WaterfallLayout>();
    layout->init();
    layout->setSectionInset({0, 0, 0, 0});
    layout->setHeaderHeight(0);
    layout->setFooterHeight(0);
    layout->setMinimumColumnSpacing(0);
    layout->setMinimumInteritemSpacing(0);
    layout->setColumnCount(1);
    layout->setDelegate(weakSelf<VZRechargeableCardsVC>());
    const auto screen = kit::Screen::main().bounds().size;
    cardsCollectionView_ = kit::make<kit::CollectionView>();
    cardsCollectionView_->initWithFrame({0, 0, screen.width, screen.height}, layout);
    cardsCollectionView_->setAutoresizingMask(kit::AutoresizingFlexibleWidth | kit::AutoresizingFlexibleHeight);
    cardsCollectionView_->setBackgroundColor(kit::Color::clearColor());
    cardsCollectionView_->setAlwaysBounceVertical(true);
    const kit::EdgeInsets inset =
        vzsystem::isSystem7OrLater() ? kit::EdgeInsets{64, 0, 0, 0} : kit::EdgeInsets{84, 0, 49, 0};
    cardsCollectionView_->setContentInset(inset);
    cardsCollectionView_->registerClass<VZCardsCell>(kCellIdentifier);
    cardsCollectionView_->registerClassForSupplementaryViewOfKind<kit::CollectionReusableView>(
        kit::kCollectionElementKindSectionHeader, kHeaderIdentifier);
    cardsCollectionView_->setDataSource(weakSelf<VZRechargeableCardsVC>());
    cardsCollectionView_->setDelegate(weakSelf<VZRechargeableCardsVC>());
  }
  return cardsCollectionView_;
}

const std::shared_ptr<kit::View>& VZRechargeableCardsVC::headerView() {
  if (!headerView_) {
    const double w = kit::Screen::main().bounds().width();
    headerView_ = vzview::filled({0, 0, w, kHeaderHeight}, colorWithHex(0xF2F2F2));
    headerView_->setUserInteractionEnabled(true);
    headerView_->addSubview(captionLabel({15, 6, 120, 34}, "选择充值金额"));
    auto rules = captionLabel({w - 70, 6, 60, 34}, "充值说明");
    rules->setTextAlignment(kit::TextAlignment::Right);
    headerView_->addSubview(rules);
    auto icon = vzview::picture({w - 80, 16, 14, 14}, vzscreenscale::scaledResource("balance_introl"));
    headerView_->addSubview(icon);
    auto tapArea = kit::Button::buttonWithType(kit::ButtonType::Custom);
    // On a screen 320 wide this clear button spans x 240 to 340, covering the icon at 240 and the
    // label from 250 to 310. It is added after both, so it lies on top and one action serves the
    // whole corner.
    tapArea->setFrame({w - 80, 0, 100, kHeaderHeight});
    tapArea->setBackgroundColor(kit::Color::clearColor());
    tapArea->addTarget(
        this, std::function<void()>(kit::guard(weakSelf<VZRechargeableCardsVC>(), [this] { showRechargeIntroduce(); })),
        kit::ControlEventTouchUpInside);
    headerView_->addSubview(tapArea);
    // The half-point line starts at 37.5 and so ends at 38, the section height that
    // heightForHeaderInSection() reports.
    auto line = vzfeed::strip(headerView_, {0, 37.5, w, 0.5}, 0xDFDFDF);
  }
  return headerView_;
}

// Loads the list from its start. The page keeps no page number: it sends empty parameters here and
// in loadMoreData(), and only the flag differs, false for a fresh list and true for more.
void VZRechargeableCardsVC::loadData() {
  VZBaseVC::loadData();
  if (!checkNetWork()) {
    hidLoadingView(*this);
    showNoNetTip();
    // No request is made on this path, so no callback would end the pull.
    if (header_) header_->endRefreshing();
    return;
  }
  auto weak = weakSelf<VZRechargeableCardsVC>();
  payService_->getCardList(json::object(), false,
                           kit::guard(weak,
                                      [this](const std::string&, const VZPayService::CardList& cards) {
                                        // The list is replaced only on success; after a failed
                                        // refresh the earlier cards stay on screen.
                                        cardsList_ = cards;
                                        header_->endRefreshing();
                                        // An earlier loadMoreData() may have marked the end of the
                                        // list. The fresh list must be able to load more again.
                                        footer_->resetNoMoreData();
                                        cardsCollectionView_->reloadData();
                                        // Called on success with cards too, so that a notice left
                                        // by an earlier empty answer can go.
                                        showEmptyView(std::string(kEmptyText), cardsList_.empty());
                                        hidLoadingView(*this);
                                      }),
                           kit::guard(weak, [this](const std::optional<kit::Error>& error, const json& response) {
                             header_->endRefreshing();
                             showNetWrokError(error, response);
                             hidLoadingView(*this);
                           }));
}

void VZRechargeableCardsVC::loadMoreData() {
  if (!checkNetWork()) {
    showNoNetTip();
    if (footer_) footer_->endRefreshing();
    return;
  }
  auto weak = weakSelf<VZRechargeableCardsVC>();
  payService_->getCardList(json::object(), true,
                           kit::guard(weak,
                                      [this](const std::string&, const VZPayService::CardList& cards) {
                                        cardsList_.insert(cardsList_.end(), cards.begin(), cards.end());
                                        cardsCollectionView_->reloadData();
                                        // Only an empty answer marks the end; a short one does
                                        // not. If 5 cards arrive, the footer stays active and the
                                        // next request, coming back empty, closes it.
                                        if (cards.empty()) {
                                          footer_->endRefreshingWithNoMoreData();
                                        } else {
                                          footer_->endRefreshing();
                                        }
                                      }),
                           kit::guard(weak, [this](const std::optional<kit::Error>& error, const json& response) {
                             // Ends the spinner without marking the end, so loading more can be
                             // tried again; the cards already listed are untouched.
                             footer_->endRefreshing();
                             showNetWrokError(error, response);
                           }));
}

void VZRechargeableCardsVC::exchangeCard() {
  // The tap is not remembered: after logging in, the user has to tap again.
  if (!GlobalDataModel::sharedInstance()->isLogin()) {
    showLoginVC(false);
    return;
  }
  if (!exchangeVC_) {
    exchangeVC_ = kit::make<VZExchangeVC>();
    exchangeVC_->initWithShowBackButton(true);
    // Handed over only when the page is made. A change of rechargeCardsFromType_ after the first
    // opening does not reach the kept page.
    exchangeVC_->setRechargeCardsFromType(rechargeCardsFromType_);
  }
  pushVC(exchangeVC_);
}

void VZRechargeableCardsVC::showRechargeIntroduce() {
  pushVC(VZRoutes::explainPage(2));
}

int64_t VZRechargeableCardsVC::numberOfItemsInSection(kit::CollectionView&, int64_t) {
  return static_cast<int64_t>(cardsList_.size());
}

std::shared_ptr<kit::CollectionViewCell> VZRechargeableCardsVC::cellForItemAtIndexPath(kit::CollectionView& list,
                                                                                       const kit::IndexPath& ip) {
  auto cell = std::dynamic_pointer_cast<VZCardsCell>(list.dequeueReusableCellWithReuseIdentifier(kCellIdentifier, ip));
  // The row is checked before it is used as an index. A row outside cardsList_ returns the
  // dequeued cell without giving it new data.
  if (cell && vzindex::within(cardsList_, ip.row)) cell->dataWithItem(cardsList_[static_cast<size_t>(ip.row)]);
  return cell;
}

std::shared_ptr<kit::CollectionReusableView> VZRechargeableCardsVC::viewForSupplementaryElementOfKind(
    kit::CollectionView& list, const std::string& kind, const kit::IndexPath& ip) {
  auto header = list.dequeueReusableSupplementaryViewOfKind(kind, kHeaderIdentifier, ip);
  if (!header) return header;
  header->setBackgroundColor(kit::Color::redColor());
  // The one kept headerView() goes into whichever header the list hands out, so its labels and
  // button are not built again on reuse.
  header->addSubview(headerView());
  return header;
}

void VZRechargeableCardsVC::didSelectItemAtIndexPath(kit::CollectionView&, const kit::IndexPath& ip) {
  if (!GlobalDataModel::sharedInstance()->isLogin()) {
    showLoginVC(false);
    return;
  }
  // Must come before the cast below, which would turn a negative row into a huge index.
  if (!vzindex::within(cardsList_, ip.row)) return;
  // A new page for each tap, unlike the kept exchange page: the recharge page holds an order id
  // and payment flags, which must not carry over to another card.
  auto page = kit::make<VZRechargeVC>();
  page->initWithShowBackButton(true, false, false);
  page->setRechargeCardsFromType(rechargeCardsFromType_);
  page->setItem(cardsList_[static_cast<size_t>(ip.row)]);
  pushVC(page);
}

kit::Size VZRechargeableCardsVC::sizeForItemAtIndexPath(kit::CollectionView&, lq::WaterfallLayout&,
                                                        const kit::IndexPath&) {
  // The full screen width fits the single column with no spacing or section inset, and each row
  // has the same height whatever its card.
  return {kit::Screen::main().bounds().width(), kRowHeight};
}
