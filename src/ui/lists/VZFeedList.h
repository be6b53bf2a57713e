#pragma once

#include <memory>
#include <vector>

#include "kit/Forward.h"
#include "lq/Forward.h"

class VZFeedViewDelegate;

// What a screen needs of the waterfall feed list when it may not see the feed area: the view to
// add, its layout flags, and the paging protocol (the delegate loads each page and hands it back).
// Made by VZRoutes::feedList (ui/routes/VZFeedRoutes.h).
class VZFeedList {
 public:
  using Items = std::vector<std::shared_ptr<kit::Object>>;

  virtual ~VZFeedList() = default;
  virtual std::shared_ptr<kit::View> listView() = 0;
  virtual int viewType() const = 0;
  virtual void setIsSearch(bool v) = 0;
  virtual void setIsShowName(bool v) = 0;
  // Columns in portrait and in landscape.
  virtual void setNumberOfColumns(int columns) = 0;
  // Moves the pull-to-refresh header up, for a list whose content starts under a bar.
  virtual void liftHeader(double points) = 0;
  virtual void setDelegate(std::weak_ptr<VZFeedViewDelegate> d) = 0;
  virtual const Items& dataArray() const = 0;
  // Begins the header refresh, which asks the delegate for the first page.
  virtual void loadData() = 0;
  virtual void didLoadDataFinish(const Items& items, bool isShowEmptyView) = 0;
  virtual void didLoadDataFail() = 0;
  virtual void didLoadMoreDataFinish(const Items& items) = 0;
  virtual void didLoadMoreDataFail() = 0;
  // A page of nail designs: the first one replaces the list, a further one is appended.
  virtual void didLoadStoreNailDataFinish(const Items& items, bool isShowEmptyView) = 0;
  virtual void didLoadMoreNailDataFinish(const Items& items) = 0;
  virtual void clearData() = 0;

  // The layout (0 posts, 1 albums to choose, 2 album grid …), for a screen that switches it in place,
  // and the layout flags of shop and album owners.
  virtual void setViewType(int t) = 0;
  virtual void setIsOtherStore(bool v) = 0;
  virtual void setIsOtherInfo(bool v) = 0;
  virtual void setIsShowOtherUserInfo(bool v) = 0;
  // Where the scroll-to-top button scrolls to.
  virtual void setTopOriginY(double y) = 0;
  virtual std::shared_ptr<kit::Button> toTopBtn() = 0;
  // Multi-select mode: a tap toggles an item's selection; leaving the mode clears it.
  virtual bool isEditing() const = 0;
  virtual void setIsEditing(bool editing) = 0;
  virtual const Items& selectedArray() const = 0;
  // The grid under the list (content insets, header view) and its refresh controls.
  virtual const std::shared_ptr<lq::WaterfallGridView>& collectionView() const = 0;
  virtual const std::shared_ptr<lq::RefreshHeader>& header() const = 0;
  virtual const std::shared_ptr<lq::RefreshFooter>& footer() const = 0;
};
