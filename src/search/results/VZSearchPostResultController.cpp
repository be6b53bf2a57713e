/*
 * Shows the posts found for a search in a two-column waterfall, with a choice of order and a
 * filter pop-up. The search key has two sources, the tags in filterString_ and the keyword, which
 * getParams joins. Changing the order, confirming the filter or receiving a keyword starts a load
 * from the first page, and request puts the reply into resultArray_. The search bar is not edited
 * in place: a tap opens a text page, and textSearchWithKeyword takes in a new keyword.
 */
#include "search/results/VZSearchPostResultController.h"

#include <nlohmann/json.hpp>
#include <sstream>

#include "foundation/values/VZIndex.h"
#include "foundation/values/VZStringUtil.h"
#include "foundation/values/VZSystemVersion.h"
#include "foundation/views/UIColor+Hex.h"
#include "foundation/views/VZFont.h"
#include "kit/controls/Button.h"
#include "kit/core/Guard.h"
#include "kit/screens/NavigationController.h"
#include "kit/system/Device.h"
#include "kit/views/Window.h"
#include "lq/views/RefreshFooter.h"
#include "lq/views/RefreshHeader.h"
#include "search/VZSearchService.h"
#include "service/records/VZPostDetailItem.h"
#include "ui/VZRoutes.h"
#include "ui/base/VZListBaseParts.h"
#include "ui/lists/VZFeedScroll.h"
#include "ui/lists/VZPostWaterFlowCell.h"
#include "ui/lists/VZPostWaterfall.h"
#include "ui/routes/VZPeopleRoutes.h"
#include "ui/routes/VZSearchRoutes.h"
#include "ui/search/VZFilterView.h"
#include "ui/search/VZPopFilterView.h"
#include "ui/search/VZSelectionView.h"

namespace {
constexpr const char* kCellIdentifier = vzpostwaterfall::kCellIdentifier;
constexpr double kBarNarrowing = 42;
constexpr double kOrderBarHeight = 40;
// Lives at file level, so all pages of this class share one value; scrollViewDidScroll hands it to
// topButtonDecision.
float gLastOffset = 0;

bool hasText(const std::string& text) {
  return VZStringUtil::shareInstance()->isNONil(text);
}

// The two columns leave 18 points free in total: a screen 320 wide gives columns of 151. The
// service is given the same width as the cells, so both must keep using this one function.
double columnWidth() {
  return (kit::Screen::main().bounds().width() - 18) / 2;
}

// Neighbouring blanks give an empty part, while a blank at the end gives none: "a  b" becomes "a",
// "", "b", and "a b " becomes "a", "b". The second case matters because filterSelectionChanged
// ends its string with a blank.
std::vector<std::string> splitAtBlanks(const std::string& text) {
  std::vector<std::string> parts;
  std::string part;
  std::istringstream in(text);
  while (std::getline(in, part, ' ')) parts.push_back(part);
  return parts;
}
}  // namespace

VZSearchPostResultController::~VZSearchPostResultController() {
  if (searchService_) searchService_->cancel();
  // The pop-up lives on the key window; it goes with the page that made it.
  if (filterView_) {
    filterView_->setSelectionObserver({});
    filterView_->removeFromSuperview();
  }
}

void VZSearchPostResultController::createModel() {
  // A second call keeps the existing service and whatever request it is running.
  if (searchService_) return;
  searchService_ = kit::make<VZSearchService>();
  searchService_->init();
  searchService_->setSearchType(0);
  searchService_->setColWidth(columnWidth());
}

void VZSearchPostResultController::viewDidLoad() {
  VZBaseSearchCtl::viewDidLoad();
  createModel();
  auto self = weakSelf<VZSearchPostResultController>();
  collectionView_ = vzpostwaterfall::make(view()->bounds(), self, self, self);
  // The top inset is the height of the bars plus the 40 of the order bar: 64 + 40 = 104 from
  // system 7 on, 44 + 40 = 84 before. scrollToTop repeats these numbers and has to change with
  // them.
  collectionView_->setContentInset(vzsystem::isSystem7OrLater() ? kit::EdgeInsets{104, 0, 0, 0}
                                                                : kit::EdgeInsets{84, 0, 49, 0});
  view()->addSubview(collectionView_);

  auto bar = searchBar();
  if (showText_ != 0) {
    // Tag mode: the opener's tags are the filter's, and the keyword starts empty.
    bar->setPlaceholder("搜索美图");
    // The tags must be copied before the keyword is emptied, or they would be lost. Without the
    // emptying, getParams would send them twice, once as filter and once as keyword.
    filterString_ = searchText().value_or("");
    setSearchText(std::string());
  } else {
    bar->setText(searchText().value_or(""));
  }
  kit::Rect frame = bar->frame();
  // Gives up 42 points of the bar's width to leave room for the filter button at the right.
  bar->setFrame({frame.x(), frame.y(), frame.width() - kBarNarrowing, frame.height()});

  auto top = topView();
  const double side = top->bounds().height();
  const double inset = kit::Device::current().systemVersionNumber() >= 8 ? 0 : 5;
  filterBtn_ = kit::Button::buttonWithType(kit::ButtonType::Custom);
  // A square as high as the top view, at its right edge. With a top view of 320 by 44 it starts at
  // 276 from system 8 on, and at 271 before, where 5 points stay free.
  filterBtn_->setFrame({top->bounds().width() - side - inset, 0, side, side});
  filterBtn_->setTitle("筛选", kit::ControlStateNormal);
  filterBtn_->titleLabel()->setFont(vzfont::appFont(16));
  filterBtn_->setTitleColor(colorWithHex(0x333333), kit::ControlStateNormal);
  filterBtn_->setTitleColor(colorWithHex(0xFF4770), kit::ControlStateSelected);
  filterBtn_->setBackgroundColor(kit::Color::clearColor());
  // The selected colour shows that filter tags are set. In tag mode that is already so here; later
  // filterSelectionChanged keeps it up to date.
  filterBtn_->setSelected(hasText(filterString_));
  auto weak = weakSelf<VZSearchPostResultController>();
  filterBtn_->addTarget(this, std::function<void()>(kit::guard(weak, [this] { onFilterClick(); })),
                        kit::ControlEventTouchUpInside);
  top->addSubview(filterBtn_);

  headerV_ = kit::make<VZSelectionView>();
  headerV_->initWithFrame({0, vzsystem::isSystem7OrLater() ? 64.0 : 44.0, view()->bounds().width(), kOrderBarHeight},
                          {"最新", "最热"}, weakSelf<VZSearchPostResultController>(),
                          weakSelf<VZSearchPostResultController>());
  headerV_->setMSuperView(view());
  view()->addSubview(headerV_);

  // Header and footer must exist before the order is chosen below, because the reply to that first
  // request uses both without a check.
  header_ = lq::RefreshHeader::attachTo(collectionView_, kit::guard(weak, [this] { loadData(); }));
  footer_ = lq::RefreshFooter::attachTo(collectionView_, kit::guard(weak, [this] { loadMoreData(); }));
  // Choosing "最新" asks for the first page.
  headerV_->setCurrentExtendSection(0);
}

void VZSearchPostResultController::viewWillAppear(bool animated) {
  VZBaseSearchCtl::viewWillAppear(animated);
  if (auto nav = navigationController()) {
    // Set at each appearance, since the recognizer belongs to the navigation controller and not to
    // this page.
    if (auto pop = nav->interactivePopGestureRecognizer()) pop->setDelegate(weakSelf<VZSearchPostResultController>());
  }
  const std::string text = searchText().value_or("");
  // isReload_ means that the bar was emptied by searchBarTextDidChange. The bar is filled again
  // only once there is a keyword; until then the flag stays set.
  if (hasText(text) && isReload_) {
    searchBar()->setText(text);
    isReload_ = false;
  }
}

bool VZSearchPostResultController::gestureRecognizerShouldBegin(kit::GestureRecognizer& recognizer) {
  auto nav = navigationController();
  // Refuses the navigation controller's swipe back on this page; other recognizers may begin.
  return !(nav && nav->interactivePopGestureRecognizer().get() == &recognizer);
}

// Tags come first, then the keyword, with no separator added here. The blank between them is the
// one filterSelectionChanged puts after each tag: "红色 法式 " and "夏天" give "红色 法式 夏天".
std::string VZSearchPostResultController::getParams() const {
  std::string key;
  if (hasText(filterString_)) key += filterString_;
  const std::string text = searchText().value_or("");
  if (hasText(text)) key += text;
  return key;
}

void VZSearchPostResultController::startRefresh() {
  if (header_) header_->beginRefreshing();
}

void VZSearchPostResultController::loadData() {
  request(false);
}

void VZSearchPostResultController::loadMoreData() {
  request(true);
}

// Tells whether the user is looking at a results page. A presented controller counts before the
// stack, and if the controller found is itself a navigation controller, its top page is taken. So
// the answer is false while the text page is presented over the results.
bool VZSearchPostResultController::resultsOnTop() const {
  auto nav = navigationController();
  if (!nav) return false;
  auto top = nav->presentedViewController() ? nav->presentedViewController() : nav->topViewController();
  if (auto presentedNav = std::dynamic_pointer_cast<kit::NavigationController>(top))
    top = presentedNav->topViewController();
  return dynamic_cast<VZSearchPostResultController*>(top.get()) != nullptr;
}

void VZSearchPostResultController::request(bool loadMore) {
  if (!searchService_) return;
  // Passed on before each request, so that next pages are asked for in the same order as the
  // first.
  searchService_->setSearchRule(searchRule_);
  auto weak = weakSelf<VZSearchPostResultController>();
  searchService_->searchFromService(
      nlohmann::json{{"search_key", getParams()}}, loadMore,
      kit::guard(weak,
                 [this, loadMore](const std::string&, const Posts& posts) {
                   if (!loadMore) {
                     resultArray_ = posts;
                     if (posts.empty())
                       showEmptyView(std::string(kEmptyText), true);
                     else
                       showEmptyView(std::nullopt, false);
                     collectionView_->reloadData();
                     header_->endRefreshing();
                     // An earlier search may have run out of pages and closed the footer; the
                     // reset lets the new results load more.
                     footer_->resetNoMoreData();
                     return;
                   }
                   resultArray_.insert(resultArray_.end(), posts.begin(), posts.end());
                   collectionView_->reloadData();
                   // Only an empty page marks the end. After a short last page the footer stays
                   // open, and one more request finds nothing.
                   if (posts.empty())
                     footer_->endRefreshingWithNoMoreData();
                   else
                     footer_->endRefreshing();
                 }),
      kit::guard(weak, [this, loadMore](const std::optional<kit::Error>& error, const nlohmann::json& response) {
        // Ends the indicator of the load that failed. resultArray_ is left alone, so the earlier
        // results stay visible.
        if (loadMore)
          footer_->endRefreshing();
        else
          header_->endRefreshing();
        if (resultsOnTop()) showNetWrokError(error, response);
      }));
}

void VZSearchPostResultController::didSelectSection(VZSelectionView&, int64_t section, kit::Button&) {
  // The section is the position in the titles given in viewDidLoad, 0 for "最新" and 1 for "最热", and
  // goes to the service as its search rule. Reordering the titles would change what each one asks
  // for.
  searchRule_ = static_cast<uint32_t>(section);
  loadData();
}

// Makes the pop-up on first use and then keeps it, so the preselection is read only once;
// afterwards the pop-up holds its own selection.
std::shared_ptr<VZPopFilterView> VZSearchPostResultController::filterView() {
  if (!filterView_) {
    filterView_ = kit::make<VZPopFilterView>();
    filterView_->initWithFrame(view()->bounds(), false, {});
    filterView_->setDelegate(weakSelf<VZSearchPostResultController>());
    // Tag mode preselects the opener's tags, typed mode the typed words.
    const std::string preselected = showText_ != 0 ? filterString_ : searchText().value_or("");
    filterView_->fView()->setSelectTag(splitAtBlanks(preselected));
    // Attached after the preselection, so setting those tags cannot reach filterSelectionChanged
    // and overwrite filterString_.
    filterView_->setSelectionObserver(
        kit::guard(weakSelf<VZSearchPostResultController>(),
                   [this](const VZPopFilterView::Selection& now, const VZPopFilterView::Selection&) {
                     filterSelectionChanged(now);
                   }));
    if (auto window = kit::Window::keyWindow()) window->addSubview(filterView_);
  }
  return filterView_;
}

void VZSearchPostResultController::onFilterClick() {
  filterView()->show();
}

// Rebuilds the filter from all chosen names: "红色" and "法式" give "红色 法式 ", and no names give an
// empty string. Nothing is searched yet; sureButtonClicked starts the refresh.
void VZSearchPostResultController::filterSelectionChanged(const std::vector<std::string>& names) {
  filterString_.clear();
  for (const auto& name : names) filterString_ += name + " ";
  filterBtn_->setSelected(hasText(filterString_));
}

void VZSearchPostResultController::sureButtonClicked(VZPopFilterView&, int64_t) {
  startRefresh();
}

void VZSearchPostResultController::textSearchWithKeyword(const std::string& keyword) {
  // Stored before the refresh starts, because getParams reads the keyword from here and not from
  // the bar.
  setSearchText(keyword);
  if (searchBar()) searchBar()->setText(keyword);
  startRefresh();
}

// Returning false keeps the bar from taking the focus; the text page is presented in a navigation
// controller of its own. After the bar was emptied, that page starts with empty text.
bool VZSearchPostResultController::searchBarShouldBeginEditing(kit::SearchBar& bar) {
  auto page = VZRoutes::searchTextPage(weakSelf<VZSearchPostResultController>(), isReload_ ? std::string() : bar.text(),
                                       0, true);
  if (auto nav = navigationController()) nav->presentViewController(VZRoutes::navigationController(page), false);
  return false;
}

void VZSearchPostResultController::searchBarTextDidChange(kit::SearchBar& bar, const std::string& text) {
  // Only a change to no text matters here. The keyword then drops out of getParams, but the
  // results stay until the next load.
  if (hasText(text)) return;
  isReload_ = true;
  setSearchText(std::string());
  bar.setText("");
}

int64_t VZSearchPostResultController::numberOfItemsInSection(kit::CollectionView&, int64_t) {
  return static_cast<int64_t>(resultArray_.size());
}

std::shared_ptr<kit::CollectionViewCell> VZSearchPostResultController::cellForItemAtIndexPath(
    kit::CollectionView& cv, const kit::IndexPath& ip) {
  auto cell =
      std::dynamic_pointer_cast<VZPostWaterFlowCell>(cv.dequeueReusableCellWithReuseIdentifier(kCellIdentifier, ip));
  // A row beyond the results gets its cell back unfilled; sizeForItemAtIndexPath gives such a row
  // height 0.
  if (!cell || !vzindex::within(resultArray_, ip.row)) return cell;
  cell->setDelegate(weakSelf<VZSearchPostResultController>());
  cell->fillPostWaterFlowData(resultArray_[static_cast<size_t>(ip.row)]);
  return cell;
}

kit::Size VZSearchPostResultController::sizeForItemAtIndexPath(kit::CollectionView&, lq::WaterfallLayout&,
                                                               const kit::IndexPath& ip) {
  if (!vzindex::within(resultArray_, ip.row)) return {columnWidth(), 0};
  return {columnWidth(), resultArray_[static_cast<size_t>(ip.row)]->rowHeight};
}

void VZSearchPostResultController::didSelectItemAtIndexPath(kit::CollectionView&, const kit::IndexPath& ip) {
  if (!vzindex::within(resultArray_, ip.row)) return;
  showDetailVC(resultArray_, static_cast<uint64_t>(ip.row), true);
}

void VZSearchPostResultController::onWaterFlowBottomViewClick(const std::shared_ptr<VZPostDetailItem>& post) {
  if (!post) return;
  pushVC(VZRoutes::userPage(post->user));
}

std::shared_ptr<kit::Button> VZSearchPostResultController::toTopBtn() {
  if (!toTopBtn_) {
    const auto b = view()->bounds().size;
    toTopBtn_ =
        vzlist::makeToTopButton({b.width - 50, b.height - 41 - 35}, vzlist::PictureSource::ByName,
                                kit::guard(weakSelf<VZSearchPostResultController>(), [this] { scrollToTop(); }));
    view()->addSubview(toTopBtn_);
  }
  return toTopBtn_;
}

void VZSearchPostResultController::showTopButton(bool show) {
  vzlist::showTopButton(toTopBtn(), show);
}

void VZSearchPostResultController::scrollToTop() {
  // Content offsets count from below the inset, so the top is at its negative value. Scrolling to
  // 0 would leave the first posts under the bars.
  collectionView_->setContentOffset({0, vzsystem::isSystem7OrLater() ? -104.0 : -84.0}, true);
}

void VZSearchPostResultController::scrollViewDidScroll(kit::ScrollView& scrollView) {
  const float y = static_cast<float>(scrollView.contentOffset().y);
  // No decision means the button stays as it is, shown or hidden.
  if (auto shown = vzfeed::topButtonDecision(y, gLastOffset, scrollView.contentSize().height)) showTopButton(*shown);
}
