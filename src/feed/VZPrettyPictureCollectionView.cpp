/*
 * Shows one paged waterfall of posts, with type_ choosing both the source and the texts. Pulling
 * the header calls loadData and the footer calls loadMoreData; both go through request, whose
 * reply replaces or extends dataArray_ and reloads the grid. The type must be set before
 * viewDidLoad, which already uses it for the header text and the first request. The last scroll
 * offset lives at file level, so the instances share it.
 */
#include "feed/VZPrettyPictureCollectionView.h"

#include <nlohmann/json.hpp>

#include "foundation/values/VZSystemVersion.h"
#include "kit/controls/Button.h"
#include "kit/core/Guard.h"
#include "kit/system/Device.h"
#include "lq/Convert.h"
#include "lq/views/RefreshFooter.h"
#include "lq/views/RefreshHeader.h"
#include "service/VZHomeService.h"
#include "service/records/VZPostDetailItem.h"
#include "ui/base/VZListBaseParts.h"
#include "ui/base/VZPageablePosts.h"
#include "ui/lists/VZFeedScroll.h"
#include "ui/lists/VZPostWaterFlowCell.h"
#include "ui/lists/VZPostWaterfall.h"
#include "ui/routes/VZPeopleRoutes.h"
#include "ui/routes/VZTutorialRoutes.h"
#include "umeng/MobClick.h"

namespace {

constexpr const char* kCellIdentifier = vzpostwaterfall::kCellIdentifier;
// One value for all instances, not one per list.
float gLastOffset = 0;

struct TypeTexts {
  const char* name;
  const char* refreshing;
  const char* enter;
  const char* leave;
};

const TypeTexts& textsFor(long type) {
  static const TypeTexts texts[] = {
      {"热门", "新鲜出炉的美甲", "进入热门页面", "离开热门页面"},
      {"最新", "最新发布的美甲", "进入最新页面", "离开最新页面"},
      {"流行", "很High很ing的美甲", "进入流行页面", "离开流行页面"},
  };
  // A type outside 0 to 2, such as -1 or 5, takes the first row, in line with the default branch
  // of request.
  return texts[type >= 0 && type <= 2 ? type : 0];
}

}  // namespace

float VZPrettyPictureCollectionView::lastOffset() {
  return gLastOffset;
}

void VZPrettyPictureCollectionView::setLastOffsetForTests(float offset) {
  gLastOffset = offset;
}

void VZPrettyPictureCollectionView::initWithPrettyCollectionViewType(long type) {
  // Stored before the base initialiser runs, so code called from there already sees the right
  // type.
  type_ = type;
  initWithNibName("", "");
}

const char* VZPrettyPictureCollectionView::typeName() const {
  return textsFor(type_).name;
}

// Created on first use. The grid gets weak references for its three roles, because this screen
// owns the grid and strong ones would form a cycle.
std::shared_ptr<kit::CollectionView> VZPrettyPictureCollectionView::collectionView() {
  if (!collectionView_) {
    auto self = weakSelf<VZPrettyPictureCollectionView>();
    collectionView_ = vzpostwaterfall::make(view()->bounds(), self, self, self);
    collectionView_->setContentInset(vzsystem::isSystem7OrLater() ? kit::EdgeInsets{101, 0, 0, 0}
                                                                  : kit::EdgeInsets{84, 0, 49, 0});
  }
  return collectionView_;
}

void VZPrettyPictureCollectionView::viewDidLoad() {
  VZBaseVC::viewDidLoad();
  // The getter creates the grid here, which is why the lines below can use collectionView_
  // directly.
  view()->addSubview(collectionView());
  createModel();
  auto weak = weakSelf<VZPrettyPictureCollectionView>();
  header_ = lq::RefreshHeader::attachTo(collectionView_, kit::guard(weak, [this] { loadData(); }));
  header_->setTitle(textsFor(type_).refreshing, lq::RefreshState::Refreshing);
  footer_ = lq::RefreshFooter::attachTo(collectionView_, kit::guard(weak, [this] { loadMoreData(); }));
  // Last, because it needs the header to exist and the refresh leads to request, which uses
  // homeService_ unchecked.
  startRefresh();
}

void VZPrettyPictureCollectionView::createModel() {
  if (!homeService_) {
    homeService_ = kit::make<VZHomeService>();
    homeService_->init();
    // At width 320 this is (320 - 18) / 2 = 151. sizeForItemAtIndexPath repeats the formula, so
    // change both together.
    homeService_->setColWidth((kit::Screen::main().bounds().size.width - 18) / 2);
  }
}

VZBaseVC::PageAppearance VZPrettyPictureCollectionView::pageAppearance() const {
  // Only the entering text is given; viewWillDisappear logs the leaving one itself.
  return {textsFor(type_).enter};
}

void VZPrettyPictureCollectionView::viewWillDisappear(bool animated) {
  VZBaseVC::viewWillDisappear(animated);
  // Requests under way are cancelled as the screen goes away; the service is null if createModel
  // has not run.
  if (homeService_) homeService_->cancel();
  MobClick::endLogPageView(textsFor(type_).leave);
}

void VZPrettyPictureCollectionView::startRefresh() {
  if (header_) header_->beginRefreshing();
}

// Shared by both kinds of load: first means replace the list, otherwise append to it. The flag is
// captured by both handlers, so a reply is treated according to the call that sent it.
void VZPrettyPictureCollectionView::request(bool first) {
  auto weak = weakSelf<VZPrettyPictureCollectionView>();
  auto success = kit::guard(weak, [this, first](const std::string&, const Posts& posts) {
    if (first)
      reloadCollectionView(posts);
    else
      loadMoreDataFinished(posts);
  });
  auto failure =
      kit::guard(weak, [this, first](const std::optional<kit::Error>& error, const nlohmann::json& response) {
        if (first) {
          if (header_) header_->endRefreshing();
        } else if (footer_) {
          footer_->endRefreshing();
        }
        showNetWrokError(error, response);
        // dataArray_ is untouched by a failure, so posts already shown stay and the empty view
        // appears only if there were none.
        loadDataFinished();
      });
  const nlohmann::json none;
  switch (type_) {
    case 1:
      homeService_->getNewest(none, !first, success, failure);
      break;
    case 2:
      // Passed first where the other two calls are passed !first: on a refresh this one gets true
      // and they get false.
      homeService_->getHomeMeet(none, first, success, failure);
      break;
    default:
      homeService_->getHomeHot(none, !first, success, failure);
      break;
  }
}

void VZPrettyPictureCollectionView::loadData() {
  // An empty page puts the footer in its no-more-data state; a refresh starts the paging over, so
  // that state is lifted.
  if (footer_) footer_->resetNoMoreData();
  request(true);
}

void VZPrettyPictureCollectionView::loadMoreData() {
  request(false);
}

void VZPrettyPictureCollectionView::reloadCollectionView(const Posts& posts) {
  dataArray_ = posts;
  collectionView_->reloadData();
  loadDataFinished();
}

// Decides on the empty view from dataArray_, so it must run after the array is updated. An empty
// list of type 1 shows "未获取到最新美图~".
void VZPrettyPictureCollectionView::loadDataFinished() {
  if (!dataArray_.empty())
    showEmptyView(std::nullopt, false);
  else
    showEmptyView(std::string("未获取到") + typeName() + "美图~", true);
  if (header_) header_->endRefreshing();
}

void VZPrettyPictureCollectionView::loadMoreDataFinished(const Posts& posts) {
  dataArray_.insert(dataArray_.end(), posts.begin(), posts.end());
  collectionView_->reloadData();
  if (!footer_) return;
  // An empty page is taken as the end of the list, while a page with even one post leaves the
  // footer ready for more.
  if (posts.empty())
    footer_->endRefreshingWithNoMoreData();
  else
    footer_->endRefreshing();
}

int64_t VZPrettyPictureCollectionView::numberOfItemsInSection(kit::CollectionView&, int64_t) {
  return static_cast<int64_t>(dataArray_.size());
}

std::shared_ptr<kit::CollectionViewCell> VZPrettyPictureCollectionView::cellForItemAtIndexPath(
    kit::CollectionView& cv, const kit::IndexPath& ip) {
  auto cell =
      std::dynamic_pointer_cast<VZPostWaterFlowCell>(cv.dequeueReusableCellWithReuseIdentifier(kCellIdentifier, ip));
  // A row past the end of the array gets an unfilled cell.
  if (!cell || ip.row >= static_cast<int64_t>(dataArray_.size())) return cell;
  // Set at each dequeue because cells are reused; taps on the cell's lower part come back through
  // onWaterFlowBottomViewClick.
  cell->setDelegate(weakSelf<VZPrettyPictureCollectionView>());
  cell->fillPostWaterFlowData(dataArray_[static_cast<std::size_t>(ip.row)]);
  return cell;
}

kit::Size VZPrettyPictureCollectionView::sizeForItemAtIndexPath(kit::CollectionView&, lq::WaterfallLayout&,
                                                                const kit::IndexPath& ip) {
  const double width = (kit::Screen::main().bounds().size.width - 18) / 2;
  if (ip.row >= static_cast<int64_t>(dataArray_.size())) return {width, 0};
  return {width, dataArray_[static_cast<std::size_t>(ip.row)]->rowHeight};
}

void VZPrettyPictureCollectionView::didSelectItemAtIndexPath(kit::CollectionView&, const kit::IndexPath& ip) {
  if (ip.row < 0 || ip.row >= static_cast<int64_t>(dataArray_.size())) return;
  const auto& post = dataArray_[static_cast<std::size_t>(ip.row)];
  if (!post) return;
  // A post without a type counts as an ordinary one and goes to the pager.
  const std::string kind = post->post_type.value_or("");
  // A tutorial opens its own page; the pager pages the list's posts only.
  if (kind == "slide" || kind == "video") {
    pushVC(VZRoutes::tutorial(lq::convert::describe(post->post_id), true));
    return;
  }
  const auto pageable =
      vzpageable::pageablePosts(std::vector<std::shared_ptr<kit::Object>>(dataArray_.begin(), dataArray_.end()), post);
  // position is empty when the tapped post is not among the pageable ones, and then nothing opens.
  if (pageable.position) showDetailVC(pageable.posts, *pageable.position, true);
}

void VZPrettyPictureCollectionView::onWaterFlowBottomViewClick(const std::shared_ptr<VZPostDetailItem>& post) {
  if (!post) return;
  pushVC(VZRoutes::userPage(post->user));
}

std::shared_ptr<kit::Button> VZPrettyPictureCollectionView::toTopBtn() {
  if (!toTopBtn_) {
    const auto b = view()->bounds().size;
    // Placed from the view's size at first use: a 320 by 568 view gives (270, 469).
    toTopBtn_ =
        vzlist::makeToTopButton({b.width - 50, b.height - 99}, vzlist::PictureSource::ByName,
                                kit::guard(weakSelf<VZPrettyPictureCollectionView>(), [this] { scrollToTop(); }));
    view()->addSubview(toTopBtn_);
  }
  return toTopBtn_;
}

void VZPrettyPictureCollectionView::showTopButton(bool show) {
  vzlist::showTopButton(toTopBtn(), show);
}

void VZPrettyPictureCollectionView::scrollToTop() {
  // The target is negative because the content starts below the grid's top inset, so offset 0
  // would leave that space scrolled away.
  collectionView()->setContentOffset({0, vzsystem::isSystem7OrLater() ? -104.0 : -84.0}, true);
}

void VZPrettyPictureCollectionView::scrollViewDidScroll(kit::ScrollView& scrollView) {
  const float y = static_cast<float>(scrollView.contentOffset().y);
  // An empty decision leaves the button as it is, so it is not even created until there is
  // something to show or hide.
  if (auto shown = vzfeed::topButtonDecision(y, gLastOffset, scrollView.contentSize().height)) showTopButton(*shown);
}
