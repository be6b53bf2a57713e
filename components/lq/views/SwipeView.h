#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <vector>

#include "kit/Forward.h"
#include "kit/lists/ScrollView.h"
#include "kit/views/View.h"

namespace lq {

class SwipeView;

class SwipeViewDataSource {
 public:
  virtual ~SwipeViewDataSource() = default;
  virtual int64_t numberOfItemsInSwipeView(SwipeView& swipeView) = 0;
  // Asked when the item first comes into view; `reusingView` is a view scrolled away earlier (or
  // none) that may be filled again and returned.
  virtual std::shared_ptr<kit::View> viewForItemAtIndex(SwipeView& swipeView, int64_t index,
                                                        std::shared_ptr<kit::View> reusingView) = 0;
};

// Every operation optional.
class SwipeViewDelegate {
 public:
  virtual ~SwipeViewDelegate() = default;
  // The size of every item; the swipe view's own size when not answered.
  virtual std::optional<kit::Size> swipeViewItemSize(SwipeView&) { return std::nullopt; }
  virtual void swipeViewCurrentItemIndexDidChange(SwipeView&) {}
  // A swipe came to rest (not sent for programmatic scrolls).
  virtual void swipeViewDidEndDecelerating(SwipeView&) {}
  virtual void swipeViewDidScroll(SwipeView&) {}
  virtual void didSelectItemAtIndex(SwipeView&, int64_t index) { (void)index; }
};

enum class SwipeViewAlignment { Edge, Center };

// Items side by side in a horizontal scroller, one page an item. Item views are asked for
// lazily, when they first come into view; views scrolled out of view are offered back for reuse.
class SwipeView : public kit::View, public kit::ScrollViewDelegate {
 public:
  ~SwipeView() override;
  void initWithFrame(const kit::Rect& frame) override;

  std::shared_ptr<SwipeViewDataSource> dataSource() const { return dataSource_.lock(); }
  void setDataSource(std::weak_ptr<SwipeViewDataSource> d);
  std::shared_ptr<SwipeViewDelegate> delegate() const { return delegate_.lock(); }
  void setDelegate(std::weak_ptr<SwipeViewDelegate> d);

  SwipeViewAlignment alignment() const { return alignment_; }
  void setAlignment(SwipeViewAlignment a);
  bool isPagingEnabled() const;
  void setPagingEnabled(bool p);
  // No empty space after the last item: the last offset shows it at the right edge.
  bool truncateFinalPage() const { return truncateFinalPage_; }
  void setTruncateFinalPage(bool t);
  bool bounces() const;
  void setBounces(bool b);

  int64_t numberOfItems() const { return numberOfItems_; }
  int64_t numberOfPages() const { return numberOfItems_; }
  kit::Size itemSize() const { return itemSize_; }
  int64_t currentItemIndex() const { return currentIndex_; }
  void setCurrentItemIndex(int64_t index) { scrollToItemAtIndex(index, 0); }
  int64_t currentPage() const { return currentIndex_; }
  void setCurrentPage(int64_t page) { scrollToPage(page, 0); }
  std::shared_ptr<kit::View> currentItemView() const { return itemViewAtIndex(currentIndex_); }
  std::shared_ptr<kit::View> itemViewAtIndex(int64_t index) const;
  std::vector<int64_t> indexesForVisibleItems() const;

  // Asks the data source again: every view goes, the visible ones are asked for anew.
  void reloadData();
  // Scrolls so that the item is current: at once for a duration of 0, otherwise on the clock.
  void scrollToItemAtIndex(int64_t index, double duration);
  void scrollToPage(int64_t page, double duration) { scrollToItemAtIndex(page, duration); }

  const std::shared_ptr<kit::ScrollView>& scrollView() const { return scrollView_; }
  // A tap on the item as the user makes it.
  void tapItemForTests(int64_t index);

  void layoutSubviews() override;
  void scrollViewDidScroll(kit::ScrollView&) override;
  // A paging swipe that would settle on the last item settles at the truncated last offset.
  void scrollViewWillEndDragging(kit::ScrollView&, kit::Point velocity, kit::Point* targetContentOffset) override;
  void scrollViewDidEndDragging(kit::ScrollView&, bool decelerate) override;
  void scrollViewDidEndDecelerating(kit::ScrollView&) override;

 private:
  double offsetForItem(int64_t index) const;
  double maxOffset() const;
  void updateGeometry();
  void loadVisibleViews();
  void updateCurrentIndex();
  void stopScrolling();

  std::weak_ptr<SwipeViewDataSource> dataSource_;
  std::weak_ptr<SwipeViewDelegate> delegate_;
  std::shared_ptr<kit::ScrollView> scrollView_;
  SwipeViewAlignment alignment_ = SwipeViewAlignment::Center;
  bool truncateFinalPage_ = false;
  int64_t numberOfItems_ = 0;
  int64_t currentIndex_ = 0;
  kit::Size itemSize_;
  std::map<int64_t, std::shared_ptr<kit::View>> itemViews_;
  std::vector<std::shared_ptr<kit::View>> reusePool_;
  std::shared_ptr<kit::Timer> scrollTimer_;
  bool loaded_ = false;
};

}  // namespace lq
