#pragma once

#include <cstdint>
#include <functional>
#include <limits>
#include <memory>

#include "kit/Forward.h"
#include "kit/core/RunLoop.h"
#include "kit/lists/ScrollView.h"

class VZLazyScrollView;

// Events of the lazy scroll view; every operation is optional.
class VZLazyScrollViewDelegate {
 public:
  virtual ~VZLazyScrollViewDelegate() = default;
  // The user starts a drag (auto-play has been paused).
  virtual void lazyScrollViewWillBeginDragging(VZLazyScrollView& view) { (void)view; }
  // A scroll event the view allowed; the origin of the visible rectangle.
  virtual void lazyScrollViewDidScroll(VZLazyScrollView& view, kit::Point atPoint) { (void)view, (void)atPoint; }
  // A scroll event during a page change the view animates itself (withSelfDrivenAnimation true).
  virtual void lazyScrollViewDidScroll(VZLazyScrollView& view, kit::Point atPoint, bool withSelfDrivenAnimation) {
    (void)view, (void)atPoint, (void)withSelfDrivenAnimation;
  }
  virtual void lazyScrollViewDidEndDragging(VZLazyScrollView& view) { (void)view; }
  virtual void lazyScrollViewWillBeginDecelerating(VZLazyScrollView& view) { (void)view; }
  virtual void lazyScrollViewDidEndDecelerating(VZLazyScrollView& view, uint64_t atPageIndex) {
    (void)view, (void)atPageIndex;
  }
  // After every change of the current page.
  virtual void lazyScrollView(VZLazyScrollView& view, uint64_t currentPageChanged) {
    (void)view, (void)currentPageChanged;
  }
};

// A paging scroll view over a list of pages of any length that keeps at most three page views
// attached: the current page in the middle slot and its two neighbours. A page source hands out
// the view controller of a page index whenever the current page changes; the view re-centres on
// the middle slot after every change, so a drag either way always finds a loaded page. It
// scrolls horizontally or vertically, wraps round (circular) or holds at both ends, changes
// pages by itself with an animation and can advance on a timer (auto-play).
class VZLazyScrollView : public kit::ScrollView, public kit::ScrollViewDelegate {
 public:
  using DataSource = std::function<std::shared_ptr<kit::ViewController>(uint64_t index)>;
  // currentPage before any page is shown.
  static constexpr uint64_t kNoPage = static_cast<uint64_t>(std::numeric_limits<int64_t>::max());
  static constexpr double kDefaultAutoPlayTime = 3;
  static constexpr double kPageAnimationDuration = 0.3;
  enum Direction : uint64_t { Horizontal = 0, Vertical = 1 };
  enum Transition : uint64_t { TransitionAuto = 0, TransitionForward = 1, TransitionBackward = 2 };

  ~VZLazyScrollView() override;

  // Creation.
  virtual void initWithFrameAndDirection(const kit::Rect& frame, uint64_t direction, bool circularScroll);
  // Horizontal, not circular.
  void initWithFrame(const kit::Rect& frame) override;
  // A plain scroll view of zero frame: no paging set-up, auto-play interval 0.
  virtual void init();
  // Made from an interface file: horizontal, not circular, auto-play interval 0.
  virtual void awakeFromNib();
  void initializeControl();

  // Configuration.
  const DataSource& dataSource() const { return dataSource_; }
  void setDataSource(DataSource source) { dataSource_ = std::move(source); }
  std::shared_ptr<VZLazyScrollViewDelegate> controlDelegate() const { return controlDelegate_.lock(); }
  void setControlDelegate(std::weak_ptr<VZLazyScrollViewDelegate> d) { controlDelegate_ = std::move(d); }
  uint64_t numberOfPages() const { return numberOfPages_; }
  void setNumberOfPages(uint64_t n);
  uint64_t currentPage() const { return currentPage_; }
  uint64_t direction() const { return direction_; }
  bool hasMultiplePages() const { return numberOfPages_ > 1; }
  void setEnableCircularScroll(bool circular) { circularScrollEnabled_ = circular; }
  bool autoPlay() const { return autoPlay_; }
  void setAutoPlay(bool autoPlay);
  void setAutoPlayTime(double seconds) { autoPlayTime_ = seconds; }
  const std::shared_ptr<kit::Timer>& timer_autoPlay() const { return timer_autoPlay_; }
  void setTimer_autoPlay(std::shared_ptr<kit::Timer> timer) { timer_autoPlay_ = std::move(timer); }
  bool isManualAnimation() const { return isManualAnimation_; }

  // Loads page 0 (unless it is current already) and restarts auto-play.
  void reloadData();
  kit::Rect visibleRect() const;
  kit::Point createPoint(double value) const;
  int64_t pageIndexByAdding(int64_t offset, int64_t from) const;

  // Page changes.
  void setCurrentPage(uint64_t index);
  void setPage(int64_t index, bool animated);
  void moveByPages(int64_t count, bool animated);
  void setPage(int64_t index, uint64_t transition, bool animated);
  void setCurrentViewController(int64_t index);
  std::shared_ptr<kit::ViewController> loadControllerAtIndex(int64_t index, int64_t andPlaceAtIndex);
  std::shared_ptr<kit::ViewController> visibleViewController() const;
  static std::shared_ptr<kit::ViewController> viewControllerFromView(const std::shared_ptr<kit::View>& view);

  // Auto-play.
  void resetAutoPlay();
  void autoPlayPause();
  void autoPlayResume();
  void autoPlayHanlder(kit::Timer& timer);
  void autoPlayGoToNextPage();

  // Its own scroll delegate.
  void scrollViewWillBeginDragging(kit::ScrollView& scrollView) override;
  void scrollViewDidScroll(kit::ScrollView& scrollView) override;
  void scrollViewDidEndDragging(kit::ScrollView& scrollView, bool decelerate) override;
  void scrollViewWillBeginDecelerating(kit::ScrollView& scrollView) override;
  void scrollViewDidEndDecelerating(kit::ScrollView& scrollView) override;

  // Auto-play stops when the view leaves its window and starts again when it comes back.
  void willMoveToWindow(kit::Window* newWindow) override;

 private:
  double pageLength() const;
  void removePages();

  uint64_t numberOfPages_ = 0;
  uint64_t currentPage_ = kNoPage;
  bool isManualAnimation_ = false;
  bool circularScrollEnabled_ = false;
  bool autoPlay_ = false;
  DataSource dataSource_;
  std::weak_ptr<VZLazyScrollViewDelegate> controlDelegate_;
  std::shared_ptr<kit::Timer> timer_autoPlay_;
  double autoPlayTime_ = 0;
  uint64_t direction_ = Horizontal;
  // The latest page change asked for, and the animated changes still running.
  uint64_t pageRequest_ = 0;
  int pendingPageAnimations_ = 0;
};
