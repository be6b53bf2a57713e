/*
 * Runs one class in two roles, chosen by isSearchResult_: an entry screen that opens a search
 * input, and a result screen that searches in place. Both lists are child controllers whose views
 * lie on top of each other, and the segmented control decides which one is in front. A keyword
 * travels from the input page through textSearchWithKeyword to reloadList on a result screen, or
 * to a newly pushed result screen otherwise. The form data, role, keywords and selected index are
 * read while the view loads, so they have to be set before that.
 */
#include "booking/VZGoodsAndStoreVC.h"

#include "booking/VZStoreToHomeVC.h"
#include "foundation/views/UIColor+Hex.h"
#include "kit/controls/ImageView.h"
#include "kit/controls/Label.h"
#include "kit/controls/SegmentedControl.h"
#include "kit/core/Guard.h"
#include "kit/graphics/Image.h"
#include "kit/screens/NavigationController.h"
#include "kit/system/Device.h"
#include "kit/views/TapGestureRecognizer.h"
#include "service/orders/AffirExtinfo.h"
#include "ui/VZRoutes.h"
#include "ui/routes/VZGoodsRoutes.h"
#include "ui/routes/VZSearchRoutes.h"
#include "ui/search/VZSearchTextBar.h"

namespace {
constexpr double kSegmentHeight = 30;
constexpr double kIconSize = 44;
constexpr double kIconRightInset = 10;
constexpr double kSearchTextBarTop = 64;
constexpr int32_t kStylesSearchType = 4;
constexpr int32_t kShopsSearchType = 1;
}  // namespace

// Both child controllers must exist before setUpSearchTextBar shifts their views, and the bar
// before setUpChildView, which writes the keyword into it and raises it.
void VZGoodsAndStoreVC::viewDidLoad() {
  VZBaseSearchCtl::viewDidLoad();
  setupTopSegmentControl();
  if (!isSearchResult_) setupRightSearchBtn();
  setupOrderToHomeViewController();
  setupStoreToHomeViewController();
  if (isSearchResult_) setUpSearchTextBar();
  setUpChildView();
}

void VZGoodsAndStoreVC::viewWillAppear(bool animated) {
  VZBaseSearchCtl::viewWillAppear(animated);
  if (searchBar()) searchBar()->setHidden(true);
}

void VZGoodsAndStoreVC::setupTopSegmentControl() {
  const kit::Rect screen = kit::Screen::main().bounds();
  // The control is 146 points wide on a 320-wide screen and grows with the width on screens taller
  // than 480: 375 wide gives 375 / 320 * 146, about 171.
  const double scale = screen.height() > 480 ? screen.width() / 320 : 1;
  const double width = 292 * 0.5 * scale;
  const kit::Rect bar = topView()->frame();
  topSegmentControl_ = kit::make<kit::SegmentedControl>();
  topSegmentControl_->initWithItems({"款式", "店铺"});
  topSegmentControl_->setFrame(
      {(bar.width() - width - bar.minX()) / 2, (bar.height() - kSegmentHeight) / 2, width, kSegmentHeight});
  topSegmentControl_->setSelectedSegmentIndex(static_cast<long>(selectedSegmentIndex_));
  topSegmentControl_->setTintColor(colorWithHex(0x8D888A));
  // A raw pointer, since a shared one stored in the control's own target would keep the control
  // alive in a cycle.
  auto* control = topSegmentControl_.get();
  topSegmentControl_->addTarget(
      this, [this, control] { topSegmentControlValueChanged(*control); }, kit::ControlEventValueChanged);
  topView()->addSubview(topSegmentControl_);
}

void VZGoodsAndStoreVC::setupRightSearchBtn() {
  const kit::Rect bar = topView()->frame();
  rightSearchBtn_ = kit::make<kit::ImageView>();
  rightSearchBtn_->initWithImage(kit::Image::imageNamed("search_goodsAndStore"));
  rightSearchBtn_->setContentMode(kit::ContentMode::Center);
  rightSearchBtn_->setUserInteractionEnabled(true);
  rightSearchBtn_->setFrame(
      {bar.width() - kIconRightInset - kIconSize, (bar.height() - kIconSize) / 2, kIconSize, kIconSize});
  auto tap = kit::make<kit::TapGestureRecognizer>();
  tap->initWithTarget(this, kit::guard(weakSelf<VZGoodsAndStoreVC>(),
                                       [this](kit::GestureRecognizer&) { handleRightSearchBtnAction(); }));
  rightSearchBtn_->addGestureRecognizer(tap);
  topView()->addSubview(rightSearchBtn_);
}

void VZGoodsAndStoreVC::setupOrderToHomeViewController() {
  orderToHomeVC_ = VZRoutes::stylesToHome(affirExtinfo_, searchTextForGoods_);
  addChildViewController(orderToHomeVC_);
  view()->addSubview(orderToHomeVC_->view());
}

void VZGoodsAndStoreVC::setupStoreToHomeViewController() {
  storeToHomeVC_ = kit::make<VZStoreToHomeVC>();
  storeToHomeVC_->initWithShowBackButton(false, true, true);
  storeToHomeVC_->setAffirExtinfo(affirExtinfo_);
  storeToHomeVC_->setSearchText(searchTextForStore_);
  addChildViewController(storeToHomeVC_);
  view()->addSubview(storeToHomeVC_->view());
}

const std::shared_ptr<VZSearchTextBar>& VZGoodsAndStoreVC::searchTextBar() {
  if (!searchTextBar_) {
    searchTextBar_ = kit::make<VZSearchTextBar>();
    searchTextBar_->initWithFrame({0, kSearchTextBarTop, kit::Screen::main().bounds().width(), kSearchTextBarHeight});
    searchTextBar_->setTapBlock(
        kit::guard(weakSelf<VZGoodsAndStoreVC>(), [this](const std::optional<std::string>&, bool clear) {
          // Kept for handleRightSearchBtnAction, which opens the input empty when this is true and
          // with the stored keyword otherwise.
          isClear_ = clear;
          handleRightSearchBtnAction();
        }));
  }
  return searchTextBar_;
}

void VZGoodsAndStoreVC::setUpSearchTextBar() {
  // Shifts by 35 from wherever the views are now, so a second call would move the lists down
  // again.
  for (const auto& child : {orderToHomeVC_->view(), storeToHomeVC_->view()}) {
    auto frame = child->frame();
    frame.origin.y += kSearchTextBarHeight;
    child->setFrame(frame);
  }
  view()->addSubview(searchTextBar());
}

bool VZGoodsAndStoreVC::storeSelected() const {
  // Before the control is made the stored index answers, so the choice is known even without a
  // loaded view.
  return topSegmentControl_ ? topSegmentControl_->selectedSegmentIndex() != 0 : selectedSegmentIndex_ != 0;
}

void VZGoodsAndStoreVC::setBarText(const std::optional<std::string>& text) {
  if (searchTextBar_) searchTextBar_->textLabel()->setText(text.value_or(""));
}

void VZGoodsAndStoreVC::setUpChildView() {
  if (selectedSegmentIndex_ != 0) {
    setBarText(searchTextForStore_);
    view()->bringSubviewToFront(storeToHomeVC_->view());
    // Only the shops list is loaded from here; the styles branch just brings its view forward.
    storeToHomeVC_->loadData();
  } else {
    setBarText(searchTextForGoods_);
    view()->bringSubviewToFront(orderToHomeVC_->view());
  }
  // Comes last, since the list just raised would otherwise lie above the bar.
  if (searchTextBar_) view()->bringSubviewToFront(searchTextBar_);
}

void VZGoodsAndStoreVC::topSegmentControlValueChanged(kit::SegmentedControl& control) {
  selectedSegmentIndex_ = control.selectedSegmentIndex();
  // The keyword carries over to the list now in front.
  std::optional<std::string> keyword;
  // Read before setUpChildView rewrites the bar from the stored keyword. The entry screen has no
  // bar, so there the keyword is empty and reloadList clears the one stored for the selected list.
  if (searchTextBar_) keyword = searchTextBar_->textLabel()->text();
  reloadList(keyword);
  setUpChildView();
}

void VZGoodsAndStoreVC::reloadList(const std::optional<std::string>& keyword) {
  if (storeSelected()) {
    searchTextForStore_ = keyword;
    storeToHomeVC_->setSearchText(keyword);
    setBarText(keyword);
    storeToHomeVC_->loadData();
  } else {
    searchTextForGoods_ = keyword;
    setBarText(keyword);
    VZRoutes::searchStylesToHome(*orderToHomeVC_, keyword);
  }
}

void VZGoodsAndStoreVC::handleRightSearchBtnAction() {
  std::shared_ptr<kit::ViewController> input;
  // The two input pages answer differently: the shops page calls the guarded closure, while the
  // styles page is handed this screen as a weak VZSearchTextDelegate. Both lead to
  // textSearchWithKeyword.
  if (storeSelected()) {
    input = VZRoutes::storeToHomeSearch(isClear_ ? std::string() : searchTextForStore_.value_or(""),
                                        kit::guard(weakSelf<VZGoodsAndStoreVC>(), [this](const std::string& keyword) {
                                          textSearchWithKeyword(keyword);
                                        }));
    if (auto page = std::dynamic_pointer_cast<VZBaseSearchCtl>(input)) page->setType(kShopsSearchType);
  } else {
    input =
        VZRoutes::searchTextPage(weakSelf<VZGoodsAndStoreVC>(),
                                 isClear_ ? std::string() : searchTextForGoods_.value_or(""), kStylesSearchType, false);
  }
  if (auto nav = navigationController()) nav->presentViewController(VZRoutes::navigationController(input), false);
}

void VZGoodsAndStoreVC::textSearchWithKeyword(const std::string& keyword) {
  if (isSearchResult_) {
    reloadList(keyword);
    return;
  }
  pushToResultVC(keyword);
}

void VZGoodsAndStoreVC::pushToResultVC(const std::string& keyword) {
  auto result = kit::make<VZGoodsAndStoreVC>();
  result->initWithShowBackButton(true);
  // The result screen shares this form object rather than a copy, so a change made through one is
  // seen by the other. All setters run before the push, because viewDidLoad reads what they store.
  result->setAffirExtinfo(affirExtinfo_);
  result->setIsSearchResult(true);
  const bool store = storeSelected();
  if (store)
    result->setSearchTextForStore(keyword);
  else
    result->setSearchTextForGoods(keyword);
  result->setSelectedSegmentIndex(store ? 1 : 0);
  pushVC(result);
}

void VZGoodsAndStoreVC::goBack() {
  // The top bar is the navigation's own: nothing of this screen stays on it.
  if (topSegmentControl_) topSegmentControl_->removeFromSuperview();
  // Null on a result screen, which makes no search icon.
  if (rightSearchBtn_) rightSearchBtn_->removeFromSuperview();
  VZBaseSearchCtl::goBack();
}
