#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "kit/Forward.h"
#include "kit/graphics/Image.h"
#include "kit/views/View.h"
#include "lq/Forward.h"
#include "lq/views/WaterfallGridView.h"
#include "ui/album/VZFollowAlbumCellDelegate.h"
#include "ui/feed/VZFeedCellDelegate.h"
#include "ui/lists/VZFeedList.h"
#include "ui/lists/VZFeedViewDelegate.h"

// The waterfall list that screens of many areas embed: one list of items in one of eight
// layouts (`viewType`: posts, albums, followed albums, group deals, bookable goods, technicians,
// shop goods, goods at the shop or at home), with an optional pull-to-refresh header and
// load-more footer, an empty picture and text, a multi-select mode and a scroll-to-top button.
// It sends no requests: its delegate loads each page and hands it back.
class VZFeedView : public kit::View,
                   public lq::WaterfallGridDataSource,
                   public lq::WaterfallGridDelegate,
                   public VZFeedCellDelegate,
                   public VZFollowAlbumCellDelegate,
                   public VZFeedList {
 public:
  using Items = VZFeedList::Items;

  void initWithFrame(const kit::Rect& frame) override;
  virtual void initWithFrame(const kit::Rect& frame, bool showHeaderRefresh, bool showFooterRefresh);
  virtual void initWithFrame(const kit::Rect& frame, bool showHeaderRefresh, bool showFooterRefresh,
                             bool showEmptySpace);

  // The owner's operations.
  void loadData() override;
  void didLoadDataFinish(const Items& items, bool isShowEmptyView) override;
  void didLoadDataFail() override;
  void didLoadMoreDataFinish(const Items& items) override;
  void didLoadMoreDataFail() override;
  void didLoadStoreNailDataFinish(const Items& items, bool isShowEmptyView) override;
  void didLoadMoreNailDataFinish(const Items& items) override;
  void clearData() override;
  void scrollToTop();
  void showEmptyView(bool show, double pointY);
  void showTopButton(bool show);

  // The refresh controls' actions.
  void headerBeginRefresh();
  void footerBeginRefresh();

  // The empty text for the current layout and flags ("" for none).
  std::string emptyText() const;

  const Items& dataArray() const override { return dataArray_; }
  Items& dataArray() { return dataArray_; }
  const Items& selectedArray() const override { return selectedArray_; }
  const std::shared_ptr<lq::WaterfallGridView>& collectionView() const override { return collectionView_; }
  const std::shared_ptr<lq::RefreshHeader>& header() const override { return header_; }
  const std::shared_ptr<lq::RefreshFooter>& footer() const override { return footer_; }
  const std::shared_ptr<kit::ImageView>& emptyView() const { return emptyView_; }
  const std::shared_ptr<kit::Label>& emptyLabel() const { return emptyLabel_; }
  void setEmptyImage(kit::ImagePtr image) { emptyImage_ = std::move(image); }
  std::shared_ptr<VZFeedViewDelegate> delegate() const { return delegate_.lock(); }
  void setDelegate(std::weak_ptr<VZFeedViewDelegate> d) override { delegate_ = std::move(d); }
  int viewType() const override { return viewType_; }
  void setViewType(int t) override { viewType_ = t; }
  bool isEditing() const override { return isEditing_; }
  void setIsEditing(bool editing) override;
  bool isEmptySpace() const { return isEmptySpace_; }
  bool isShowName() const { return isShowName_; }
  void setIsShowName(bool v) override { isShowName_ = v; }
  void setIsOtherInfo(bool v) override { isOtherInfo_ = v; }
  void setIsSearch(bool v) override { isSearch_ = v; }
  std::shared_ptr<kit::View> listView() override { return self<kit::View>(); }
  void setNumberOfColumns(int columns) override;
  void liftHeader(double points) override;
  void setIsUserLike(bool v) { isUserLike_ = v; }
  void setIsOtherStore(bool v) override { isOtherStore_ = v; }
  bool isShowOtherUserInfo() const { return isShowOtherUserInfo_; }
  void setIsShowOtherUserInfo(bool v) override { isShowOtherUserInfo_ = v; }
  std::shared_ptr<kit::Button> toTopBtn() override;
  bool showTopBtn() const { return showTopBtn_; }
  void setShowTopBtn(bool v) { showTopBtn_ = v; }
  void setTopOriginY(double y) override { topOriginY_ = y; }

  // The last scroll offset, shared by every feed view of the process.
  static float lastOffset();
  static void setLastOffsetForTests(float offset);

  // Grid data source and delegate.
  int64_t numberOfRowsInCollectionView(lq::WaterfallGridView& grid) override;
  std::shared_ptr<lq::WaterfallGridCell> cellForRowAtIndex(lq::WaterfallGridView& grid, int64_t index) override;
  double heightForRowAtIndex(lq::WaterfallGridView& grid, int64_t index) override;
  void didSelectCell(lq::WaterfallGridView& grid, lq::WaterfallGridCell& cell, int64_t index) override;
  void scrollViewDidScroll(kit::ScrollView& scrollView) override;
  void scrollViewDidEndDecelerating(kit::ScrollView& scrollView) override;
  // Cell taps passed on.
  void onBottomViewClick(const std::shared_ptr<kit::Object>& item) override;
  void onAlbumBottomViewClick(const std::shared_ptr<kit::Object>& album) override;

 private:
  void setUpView(const kit::Rect& frame);
  void reloadLater();
  void setFooterHidden(bool hidden);
  bool isSelectedItem(const std::shared_ptr<kit::Object>& item) const;

  Items dataArray_, selectedArray_;
  std::shared_ptr<lq::WaterfallGridView> collectionView_;
  std::shared_ptr<lq::RefreshHeader> header_;
  std::shared_ptr<lq::RefreshFooter> footer_;
  std::shared_ptr<kit::ImageView> emptyView_;
  std::shared_ptr<kit::Label> emptyLabel_;
  kit::ImagePtr emptyImage_;
  std::weak_ptr<VZFeedViewDelegate> delegate_;
  int viewType_ = 0;
  bool isEditing_ = false, isEmptySpace_ = false, isShowName_ = false, isOtherInfo_ = false, isSearch_ = false,
       isUserLike_ = false, isOtherStore_ = false, isShowOtherUserInfo_ = false;
  std::shared_ptr<kit::Button> toTopBtn_;
  bool showTopBtn_ = false;
  double topOriginY_ = -64;
};
