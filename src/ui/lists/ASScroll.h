#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "kit/controls/PageControl.h"
#include "kit/lists/ScrollView.h"
#include "kit/views/View.h"

// Told which picture a tap on the banner landed on.
class ASScrollViewDelegate {
 public:
  virtual ~ASScrollViewDelegate() = default;
  virtual void onASScrollViewSelectedIndex(int64_t index) { (void)index; }
};

// An image banner whose pictures lie on top of each other and cross-fade: a transparent paging
// scroll area in front of them only measures the swipe, and each picture's opacity follows the
// share of the page scrolled. Dots show the current picture, a chain of delayed steps advances
// the banner on its own, and a tap reports the current picture's index.
class ASScroll : public kit::View, public kit::ScrollViewDelegate {
 public:
  static constexpr double kDefaultSwitchTimeInterval = 5;
  static constexpr const char* kStepAction = "startAnimatingScrl";

  ~ASScroll() override;
  void initWithFrame(const kit::Rect& frame) override;

  // Keeps the picture addresses and builds the banner (a second call replaces the first build).
  void setArrOfImages(std::vector<std::string> urls);
  const std::vector<std::string>& arrOfImages() const { return arrOfImages_; }
  // Read once, when the pictures are set.
  bool autoScrolling() const { return autoScrolling_; }
  void setAutoScrolling(bool a) { autoScrolling_ = a; }
  void setSwitchTimeInterval(double seconds) { switchTimeInterval_ = seconds; }
  std::shared_ptr<ASScrollViewDelegate> delegate() const { return delegate_.lock(); }
  void setDelegate(std::weak_ptr<ASScrollViewDelegate> d) { delegate_ = std::move(d); }
  const std::shared_ptr<kit::PageControl>& pageControl() const { return pageControl_; }
  void setPageControl(std::shared_ptr<kit::PageControl> p) { pageControl_ = std::move(p); }
  const std::shared_ptr<kit::ScrollView>& scrollview() const { return scrollview_; }
  bool didEndAnimate() const { return didEndAnimate_; }

  // One automatic step, which schedules the next.
  void startAnimatingScrl();
  // Stops the automatic steps for good.
  void cancelScrollAnimation();
  void pgCntlChanged(kit::PageControl& control);
  void onImaegeViewTapped();

  void scrollViewWillBeginDragging(kit::ScrollView& scrollView) override;
  void scrollViewDidScroll(kit::ScrollView& scrollView) override;
  void scrollViewDidEndDecelerating(kit::ScrollView& scrollView) override;

  // Off its window the banner keeps no pending step; back on it the chain goes on.
  void willMoveToWindow(kit::Window* newWindow) override;

 private:
  void scheduleStep();
  void removeBuild();

  float previousTouchPoint_ = 0;
  std::shared_ptr<kit::ScrollView> scrollview_;
  bool didEndAnimate_ = false;
  bool autoScrolling_ = true;
  std::vector<std::string> arrOfImages_;
  std::shared_ptr<kit::PageControl> pageControl_;
  std::weak_ptr<ASScrollViewDelegate> delegate_;
  double switchTimeInterval_ = kDefaultSwitchTimeInterval;
  std::vector<std::shared_ptr<kit::View>> pictures_;
  bool stepsRunning_ = false;
};
