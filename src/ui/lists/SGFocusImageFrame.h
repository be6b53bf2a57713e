#pragma once

#include <initializer_list>
#include <memory>
#include <vector>

#include "kit/controls/PageControl.h"
#include "kit/core/Make.h"
#include "kit/lists/ScrollView.h"
#include "kit/views/GestureRecognizer.h"
#include "kit/views/View.h"

class SGFocusImageFrame;

// Hears taps on the carousel's banners.
class SGFocusImageFrameDelegate {
 public:
  virtual ~SGFocusImageFrameDelegate() = default;
  virtual void foucusImageFrame(SGFocusImageFrame& frame, long index) { (void)frame, (void)index; }
};

// The banner carousel: one page per item, with a wrap copy of the last banner in front and of
// the first behind ([last, b0 … bn-1, first]), dots at the bottom right, endless wrap and optional
// auto-play every 6 s. A tap reports the real banner under it. Auto-play stops while the carousel
// is out of its window.
class SGFocusImageFrame : public kit::View, public kit::ScrollViewDelegate, public kit::GestureRecognizerDelegate {
 public:
  static constexpr double kSwitchInterval = 6.0;

  ~SGFocusImageFrame() override;
  using kit::View::initWithFrame;
  virtual void initWithFrame(const kit::Rect& frame, std::weak_ptr<SGFocusImageFrameDelegate> delegate,
                             std::vector<std::shared_ptr<kit::Object>> items, bool autoPlay);
  // The items up to the first null one; no auto-play.
  virtual void initWithFrame(const kit::Rect& frame, std::weak_ptr<SGFocusImageFrameDelegate> delegate,
                             std::initializer_list<std::shared_ptr<kit::Object>> items);

  // Shows the real banner at the index (clamped to the last one).
  void scrollToIndex(long index);

  std::shared_ptr<SGFocusImageFrameDelegate> delegate() const { return delegate_.lock(); }
  void setDelegate(std::weak_ptr<SGFocusImageFrameDelegate> d) { delegate_ = std::move(d); }
  const std::vector<std::shared_ptr<kit::Object>>& items() const { return items_; }
  bool autoPlay() const { return autoPlay_; }
  const std::shared_ptr<kit::ScrollView>& scrollView() const { return scrollView_; }
  const std::shared_ptr<kit::PageControl>& pageControl() const { return pageControl_; }

  void switchFocusImageItems();
  void moveToTargetPosition(double x);
  void singleTapGestureRecognizer(kit::GestureRecognizer& recognizer);

  // kit::ScrollViewDelegate.
  void scrollViewDidScroll(kit::ScrollView& scrollView) override;
  void scrollViewDidEndDragging(kit::ScrollView& scrollView, bool decelerate) override;

  void didMoveToWindow() override;

 private:
  void setupViews();
  void scheduleSwitch();
  long count() const { return static_cast<long>(items_.size()); }

  std::weak_ptr<SGFocusImageFrameDelegate> delegate_;
  std::vector<std::shared_ptr<kit::Object>> items_;
  bool autoPlay_ = false;
  std::shared_ptr<kit::ScrollView> scrollView_;
  std::shared_ptr<kit::PageControl> pageControl_;
  bool wasInWindow_ = false;
  bool leftWindow_ = false;  // was in a window and is out of it now
};
