/*
 * Runs a waterfall list whose cell class and row height both follow viewType_, with dataArray_ as
 * the single source of rows. A pull on the header or footer ends in a delegate call; the owner
 * loads the page and returns it through one of the didLoad methods, which update the array, reload
 * the grid, stop the refresh controls and settle the empty view. In editing mode taps collect
 * items in selectedArray_ instead of reaching the delegate. One of the initWithFrame overloads has
 * to run first, as most other methods use collectionView_ unchecked.
 */
#include "ui/feed/VZFeedView.h"

#include <algorithm>

#include "foundation/images/UIImage+Extend.h"
#include "foundation/values/VZIndex.h"
#include "foundation/values/VZSystemVersion.h"
#include "foundation/views/VZFont.h"
#include "foundation/views/VZLabel.h"
#include "foundation/views/VZPlainView.h"
#include "kit/controls/Button.h"
#include "kit/controls/ImageView.h"
#include "kit/controls/Label.h"
#include "kit/core/Guard.h"
#include "kit/core/RunLoop.h"
#include "kit/stores/Settings.h"
#include "kit/system/Device.h"
#include "kit/text/Font.h"
#include "lq/views/RefreshFooter.h"
#include "lq/views/RefreshHeader.h"
#include "service/records/VZPostDetailItem.h"
#include "ui/album/VZAlbumFeedCell.h"
#include "ui/album/VZFollowAlbumCell.h"
#include "ui/base/VZListBaseParts.h"
#include "ui/deal/VZStoreGroupCell.h"
#include "ui/feed/VZFeedCell.h"
#include "ui/goods/VZNewStoreGoodsCell.h"
#include "ui/goods/VZStoreGoodsCell.h"
#include "ui/goods/VZToStoreOrHomeGoodsCell.h"
#include "ui/lists/VZFeedScroll.h"
#include "ui/shop/VZStoreNailFeedCell.h"

namespace {

// Lives outside the class, so the value left by one list is what the next list to scroll passes to
// topButtonDecision.
float gLastOffset = 0;

// The host of the merchants' back office, named in the empty texts of deals and goods.
std::string merchantHost() {
  return kit::Settings::shared().string("merchant_backoffice_host").value_or("");
}

bool hasPostId(const std::shared_ptr<kit::Object>& item) {
  // The cast gives null both for a null item and for another record type, so either counts as
  // having no id.
  auto post = std::dynamic_pointer_cast<VZPostDetailItem>(item);
  return post && post->post_id.has_value();
}

}  // namespace

float VZFeedView::lastOffset() {
  return gLastOffset;
}

void VZFeedView::setLastOffsetForTests(float offset) {
  gLastOffset = offset;
}

void VZFeedView::initWithFrame(const kit::Rect& frame) {
  setUpView(frame);
}

void VZFeedView::initWithFrame(const kit::Rect& frame, bool showHeaderRefresh, bool showFooterRefresh) {
  initWithFrame(frame, showHeaderRefresh, showFooterRefresh, false);
}

void VZFeedView::initWithFrame(const kit::Rect& frame, bool showHeaderRefresh, bool showFooterRefresh,
                               bool showEmptySpace) {
  // Must be set before setUpView, which passes it on to the grid. The refresh controls come after
  // setUpView, because they attach to the grid it creates.
  isEmptySpace_ = showEmptySpace;
  setUpView(frame);
  setBackgroundColor(kit::Color::clearColor());
  // The grid's controls hold these callbacks and this view holds the grid, so a strong pointer
  // here would close an ownership cycle.
  auto weak = weakSelf<VZFeedView>();
  if (showHeaderRefresh)
    header_ = lq::RefreshHeader::attachTo(collectionView_, kit::guard(weak, [this] { headerBeginRefresh(); }));
  if (showFooterRefresh)
    footer_ = lq::RefreshFooter::attachTo(collectionView_, kit::guard(weak, [this] { footerBeginRefresh(); }));
}

void VZFeedView::setUpView(const kit::Rect& frame) {
  kit::View::initWithFrame(frame);
  dataArray_.clear();
  selectedArray_.clear();
  // Initialising puts the list back to layout 0, so an owner has to call setViewType afterwards.
  viewType_ = 0;
  topOriginY_ = -64;
  collectionView_ = kit::make<lq::WaterfallGridView>();
  const bool modern = vzsystem::isSystem7OrLater();
  if (modern) {
    collectionView_->initWithFrame({0, 0, frame.size.width, frame.size.height});
    // With 64 points of inset the list rests at offset -64, the value topOriginY_ starts with and
    // scrollToTop goes to. An owner that changes the inset needs setTopOriginY as well.
    collectionView_->setContentInset({64, 0, 0, 0});
  } else {
    collectionView_->initWithFrame({0, 44, frame.size.width, frame.size.height});
  }
  collectionView_->setBackgroundColor(kit::Color::clearColor());
  collectionView_->setGridDataSource(weakSelf<VZFeedView>());
  collectionView_->setGridDelegate(weakSelf<VZFeedView>());
  collectionView_->setIsEmptySpace(isEmptySpace_);
  collectionView_->setShowsHorizontalScrollIndicator(false);
  collectionView_->setShowsVerticalScrollIndicator(false);
  collectionView_->setScrollsToTop(true);
  collectionView_->setNumColsPortrait(2);
  collectionView_->setNumColsLandscape(2);
  addSubview(collectionView_);
  showTopBtn_ = true;
}

void VZFeedView::setFooterHidden(bool hidden) {
  // Lists made without a footer pass through here too, so callers need no check of their own.
  if (footer_) footer_->setHidden(hidden);
}

void VZFeedView::setNumberOfColumns(int columns) {
  collectionView_->setNumColsPortrait(columns);
  collectionView_->setNumColsLandscape(columns);
}

void VZFeedView::liftHeader(double points) {
  if (!header_) return;
  const kit::Rect f = header_->frame();
  // A positive value moves the header up: at y = -54, lifting by 10 gives -64.
  header_->setFrame({f.origin.x, f.origin.y - points, f.size.width, f.size.height});
}

void VZFeedView::loadData() {
  // The request goes out through the header, whose action is headerBeginRefresh; in a list without
  // a header this method asks the delegate for nothing.
  if (header_) header_->beginRefreshing();
  setFooterHidden(false);
}

void VZFeedView::headerBeginRefresh() {
  // Clears the empty picture and text before the request, so they don't stand over a list that is
  // loading.
  showEmptyView(false, 0);
  if (auto d = delegate()) d->onFeedViewLoadData();
}

void VZFeedView::footerBeginRefresh() {
  showEmptyView(false, 0);
  if (auto d = delegate()) d->onFeedViewLoadMoreData();
}

void VZFeedView::didLoadDataFinish(const Items& items, bool isShowEmptyView) {
  dataArray_ = items;
  // Selection is by object, and a new first page brings its own objects, so the earlier choices
  // are dropped along with the old items.
  selectedArray_.clear();
  collectionView_->reloadData();
  if (header_) {
    header_->endRefreshing();
    setFooterHidden(false);
  }
  // Ending the footer also takes it out of "no more data": a new first page pages again.
  if (footer_) footer_->endRefreshing();
  // Runs after the header block on purpose: that block shows the footer, and this one has the last
  // word, hiding it again when the first page is empty.
  if (!items.empty()) {
    showEmptyView(false, 0);
    setFooterHidden(false);
  } else {
    showEmptyView(isShowEmptyView, 0);
    setFooterHidden(true);
  }
}

void VZFeedView::didLoadDataFail() {
  // Items, selection and empty view stay as they were, so a failed refresh leaves the old page on
  // screen.
  if (header_) header_->endRefreshing();
}

void VZFeedView::reloadLater() {
  // The rows appear 0.1 seconds after the data changed; until then dataArray_ is already longer
  // than what the grid shows. The weak guard covers a view that goes away in the meantime.
  kit::RunLoop::main().performAfter(0.1, kit::guard(weakSelf<VZFeedView>(), [this] { collectionView_->reloadData(); }),
                                    this, "reload");
}

void VZFeedView::didLoadMoreDataFinish(const Items& items) {
  // Appends as given: duplicates are not filtered out, and earlier choices stay valid because the
  // old items keep their objects.
  dataArray_.insert(dataArray_.end(), items.begin(), items.end());
  reloadLater();
  if (footer_) {
    // Only an empty page ends paging; a short one does not.
    if (items.empty())
      footer_->endRefreshingWithNoMoreData();
    else
      footer_->endRefreshing();
  }
  if (dataArray_.empty()) showEmptyView(true, 0);
  if (header_) header_->endRefreshing();
}

void VZFeedView::didLoadMoreDataFail() {
  if (footer_) {
    footer_->endRefreshing();
    // Leaves the footer visible, so the user can pull again for the page that failed.
    footer_->setHidden(false);
  }
}

void VZFeedView::didLoadStoreNailDataFinish(const Items& items, bool isShowEmptyView) {
  dataArray_ = items;
  collectionView_->reloadData();
  if (!items.empty()) {
    showEmptyView(false, 0);
    setFooterHidden(false);
  } else {
    showEmptyView(isShowEmptyView, 0);
    setFooterHidden(true);
  }
  if (header_) {
    header_->endRefreshing();
    setFooterHidden(false);
  }
  if (footer_) footer_->endRefreshing();
}

// Adds a page of technicians ahead of a trailing null item. [A, B, null] plus [C, D] becomes [A,
// B, C, D, null]. An empty page takes the other branch, which then inserts nothing.
void VZFeedView::didLoadMoreNailDataFinish(const Items& items) {
  // The join placeholder (a null item) stays last.
  if (!dataArray_.empty() && dataArray_.back() == nullptr && !items.empty())
    dataArray_.insert(dataArray_.end() - 1, items.begin(), items.end());
  else
    dataArray_.insert(dataArray_.end(), items.begin(), items.end());
  reloadLater();
  if (footer_) {
    footer_->endRefreshing();
    // Here an empty page hides the footer altogether, where didLoadMoreDataFinish puts it into its
    // "no more data" state.
    if (items.empty()) footer_->setHidden(true);
  }
  if (dataArray_.empty()) showEmptyView(true, 0);
  if (header_) header_->endRefreshing();
}

void VZFeedView::clearData() {
  // Does not reload the grid. If the grid still asks for an old row, the range checks in
  // cellForRowAtIndex and heightForRowAtIndex answer with null and 0.
  dataArray_.clear();
}

void VZFeedView::setIsEditing(bool editing) {
  isEditing_ = editing;
  // Choices last only as long as the mode. The reload below is what carries the new mode to the
  // visible cells, through setIsSelected in cellForRowAtIndex.
  if (!editing) selectedArray_.clear();
  collectionView_->reloadData();
}

void VZFeedView::scrollToTop() {
  collectionView_->setContentOffset({0, topOriginY_}, true);
}

std::string VZFeedView::emptyText() const {
  const std::string notFound = "未搜索到您想要的内容哦!~";
  // The order of the tests matters: search wins over the other flags, and a pair is tested before
  // its single flags. With isOtherStore_ and isOtherInfo_ both set, testing isOtherStore_ first
  // would address a visitor as the shop's owner. Layout 6 has no text and falls to the default.
  switch (viewType_) {
    case 0:
      if (isSearch_) return notFound;
      if (isOtherStore_ && isOtherInfo_) return "TA的店铺还没有秀哦";
      if (isOtherStore_) return "还没有人发美图哦，您赶紧去发美图吧";
      if (isUserLike_ && isOtherInfo_) return "TA还没有喜欢任何内容哦";
      if (isUserLike_) return "我还没有喜欢任何内容哦";
      if (isOtherInfo_) return "TA还没有任何秀";
      return "还没有秀出自己哦";
    case 1:
      return "还没有收藏哦,去新建收藏吧";
    case 2:
      return isOtherInfo_ ? "TA还没有任何收藏" : "还没有收藏哦,去新建收藏吧!~";
    case 3:
      if (isSearch_) return notFound;
      if (isOtherInfo_) return "TA的店铺还没有团购哦!~";
      return "还没有添加团购哦，赶紧去商铺后台申请添加吧（商铺后台网址:" + merchantHost() + "）!~";
    case 4:
      if (isSearch_) return notFound;
      if (isOtherInfo_) return "TA的店铺还没有提供预约服务哦!~";
      return "没有添加预约服务哦，赶紧去商铺后台申请添加吧（商铺后台网址:" + merchantHost() + "）!~";
    case 5:
      return isOtherInfo_ ? "TA的店铺还没有美甲师哦!~" : "还没有美甲师加入哦，赶紧让您店铺的美甲师加入吧!~";
    case 7:
      return notFound;
    default:
      return "";
  }
}

// Builds the picture and text anew on each showing and takes the old ones away first, so repeated
// calls never stack them. The second argument is not used; the position comes from the grid's
// header view.
void VZFeedView::showEmptyView(bool show, double) {
  auto removeAll = [this] {
    if (emptyView_) emptyView_->setHidden(true), emptyView_->removeFromSuperview(), emptyView_.reset();
    if (emptyLabel_) emptyLabel_->setHidden(true), emptyLabel_->removeFromSuperview(), emptyLabel_.reset();
  };
  removeAll();
  if (!show) {
    // A picture given through setEmptyImage lasts until the next hide. Starting a refresh hides
    // too, so the owner has to set it again before an empty result is shown.
    emptyImage_.reset();
    return;
  }
  kit::ImagePtr image = emptyImage_ ? emptyImage_ : resourceImage("3tag_nodata@2x", "png");
  const kit::Size size = image ? image->size() : kit::Size{};
  // Starts 104 points down, or 104 below the grid's header view if there is one: a header ending
  // at 200 puts the picture at 304. Without an image the size is zero and the text moves up to 4
  // points below that line.
  double top = 104;
  if (auto header = collectionView_->headerView()) top = header->frame().maxY() + 104;
  emptyView_ =
      vzview::picture({(collectionView_->bounds().size.width - size.width) / 2, top, size.width, size.height}, image);
  emptyLabel_ = vzlabel::clear({10, top + size.height + 4, bounds().size.width - 20, 40}, vzfont::appFont(15),
                               kit::Color::grayColor());
  emptyLabel_->setNumberOfLines(0);
  emptyLabel_->setLineBreakMode(kit::LineBreakMode::CharWrap);
  emptyLabel_->setTextAlignment(kit::TextAlignment::Center);
  emptyLabel_->setText(emptyText());
  collectionView_->addSubview(emptyView_);
  collectionView_->addSubview(emptyLabel_);
  collectionView_->bringSubviewToFront(emptyView_);
  collectionView_->bringSubviewToFront(emptyLabel_);
}

std::shared_ptr<kit::Button> VZFeedView::toTopBtn() {
  // Made on first use and placed by the bounds of that moment: in a view of 320 by 568 it goes to
  // (270, 469). Later changes of size don't move it from here.
  if (!toTopBtn_) {
    const auto b = bounds().size;
    toTopBtn_ = vzlist::makeToTopButton({b.width - 50, b.height - 99}, vzlist::PictureSource::ByPath,
                                        kit::guard(weakSelf<VZFeedView>(), [this] { scrollToTop(); }));
    addSubview(toTopBtn_);
  }
  return toTopBtn_;
}

void VZFeedView::showTopButton(bool show) {
  // With the button switched off, requests to hide it are ignored as well, and it isn't created
  // just to be hidden.
  if (!showTopBtn_) return;
  vzlist::showTopButton(toTopBtn(), show);
}

void VZFeedView::scrollViewDidScroll(kit::ScrollView& scrollView) {
  const float y = static_cast<float>(scrollView.contentOffset().y);
  // The decision is optional: with no value the button stays as it is. The offset is narrowed to
  // float to match the shared last offset.
  if (auto shown = vzfeed::topButtonDecision(y, gLastOffset, scrollView.contentSize().height)) showTopButton(*shown);
  if (auto d = delegate()) d->collectionViewDidScroll(*collectionView_);
}

void VZFeedView::scrollViewDidEndDecelerating(kit::ScrollView&) {
  if (auto d = delegate()) d->collectionViewDidEndScroll(*collectionView_);
}

bool VZFeedView::isSelectedItem(const std::shared_ptr<kit::Object>& item) const {
  // Compares pointers, not post ids: the same post loaded again as a new object doesn't count as
  // chosen. A null item never does.
  return item && std::find(selectedArray_.begin(), selectedArray_.end(), item) != selectedArray_.end();
}

int64_t VZFeedView::numberOfRowsInCollectionView(lq::WaterfallGridView&) {
  return static_cast<int64_t>(dataArray_.size());
}

std::shared_ptr<lq::WaterfallGridCell> VZFeedView::cellForRowAtIndex(lq::WaterfallGridView& grid, int64_t index) {
  if (!vzindex::within(dataArray_, index)) return nullptr;
  const auto& item = dataArray_[static_cast<std::size_t>(index)];
  auto weak = weakSelf<VZFeedView>();
  std::shared_ptr<lq::WaterfallGridCell> cell;
  // The numbers have to agree with the switch in heightForRowAtIndex, or cells get rows measured
  // for another class. The lambdas build a cell's views, and the common fill at the end needs them
  // in place.
  switch (viewType_) {
    case 0: {
      auto c = grid.dequeueReusableCell<VZFeedCell>(index, [](VZFeedCell& f) { f.setUp(); });
      // Both the mode and the post's own flag have to be set before fillCellWithObject below, as
      // the cell picks its check mark from them during the fill.
      c->setIsSelected(isEditing_);
      if (auto post = std::dynamic_pointer_cast<VZPostDetailItem>(item)) post->isSelected = isSelectedItem(item);
      c->setDelegate(weakSelf<VZFeedView>());
      cell = c;
      break;
    }
    case 1:
      cell = grid.dequeueReusableCell<VZAlbumFeedCell>(index, [](VZAlbumFeedCell& c) { c.setUp(); });
      break;
    case 2: {
      auto c = grid.dequeueReusableCell<VZFollowAlbumCell>(index, [weak](VZFollowAlbumCell& f) {
        // Set ahead of setUp, so the flag is already in place while the cell builds its views.
        if (auto self = weak.lock()) f.setIsOtherAlbum(self->isShowOtherUserInfo());
        f.setUp();
      });
      c->setDelegate(weakSelf<VZFeedView>());
      cell = c;
      break;
    }
    case 3:
      cell = grid.dequeueReusableCell<VZStoreGroupCell>(index, [weak](VZStoreGroupCell& c) {
        c.setUp();
        if (auto self = weak.lock()) c.setIsShowName(self->isShowName());
      });
      break;
    case 4:
      cell = grid.dequeueReusableCell<VZStoreGoodsCell>(index, [](VZStoreGoodsCell& c) { c.setup(); });
      break;
    case 5:
      cell = grid.dequeueReusableCell<VZStoreNailFeedCell>(index, [](VZStoreNailFeedCell& c) { c.setUp(); });
      break;
    case 6:
      cell = grid.dequeueReusableCell<VZNewStoreGoodsCell>(index, [](VZNewStoreGoodsCell& c) { c.setup(); });
      break;
    case 7:
      cell = grid.dequeueReusableCell<VZToStoreOrHomeGoodsCell>(index, [](VZToStoreOrHomeGoodsCell& c) { c.setup(); });
      break;
    default:
      cell = grid.dequeueReusableCell<lq::WaterfallGridCell>(index);
      break;
  }
  if (cell) cell->fillCellWithObject(grid, item, index);
  return cell;
}

double VZFeedView::heightForRowAtIndex(lq::WaterfallGridView& grid, int64_t index) {
  if (!vzindex::within(dataArray_, index)) return 0;
  const auto& item = dataArray_[static_cast<std::size_t>(index)];
  const double w = grid.colWidth();
  switch (viewType_) {
    case 0:
      return VZFeedCell::rowHeightForObject(item, w);
    case 1:
      // Album rows are 10 points shorter unless the other user's info is shown: a height of 200
      // becomes 190.
      return VZAlbumFeedCell::rowHeightForObject(item, w) - (isShowOtherUserInfo_ ? 0 : 10);
    case 2:
      return VZFollowAlbumCell::rowHeightForObject(item, w);
    case 3:
      return VZStoreGroupCell::rowHeightForObject(item, w);
    case 4:
      return VZStoreGoodsCell::rowHeightForObject(item, w);
    case 5:
      return VZStoreNailFeedCell::rowHeightForObject(item, w);
    case 6:
      return VZNewStoreGoodsCell::rowHeightForObject(item, w, index);
    case 7:
      return VZToStoreOrHomeGoodsCell::rowHeightForObject(item, w);
    default:
      return 0;
  }
}

void VZFeedView::didSelectCell(lq::WaterfallGridView&, lq::WaterfallGridCell& cell, int64_t index) {
  if (!vzindex::within(dataArray_, index)) return;
  // In this mode a tap toggles the item and ends here; the delegate isn't told. Items without a
  // post id can't be chosen. The tapped cell is updated directly, without a reload, and
  // selectedArray_ keeps the order of the taps.
  if (isEditing_) {
    const auto item = dataArray_[static_cast<std::size_t>(index)];
    if (!hasPostId(item)) return;
    auto* feedCell = dynamic_cast<VZFeedCell*>(&cell);
    auto it = std::find(selectedArray_.begin(), selectedArray_.end(), item);
    if (it != selectedArray_.end()) {
      if (feedCell) feedCell->setIsUnSelected(false);
      selectedArray_.erase(it);
    } else {
      if (feedCell) feedCell->setIsUnSelected(true);
      selectedArray_.push_back(item);
    }
    return;
  }
  if (auto d = delegate()) d->didSelectCell(*this, cell, index);
}

void VZFeedView::onBottomViewClick(const std::shared_ptr<kit::Object>& item) {
  // The cell reports to this view, which passes the item on, so owners set one delegate and not
  // one for each cell.
  if (auto d = delegate()) d->onFeedViewBottomClick(item);
}

void VZFeedView::onAlbumBottomViewClick(const std::shared_ptr<kit::Object>& album) {
  if (auto d = delegate()) d->onFeedViewAlbumBottomClick(album);
}
