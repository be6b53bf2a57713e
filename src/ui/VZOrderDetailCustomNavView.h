#pragma once

#include <memory>

#include "kit/Forward.h"
#include "kit/views/View.h"

// What a page hears of its own top bar. Both do nothing unless the page answers them.
class VZOrderDetailCustomNavViewDelegate {
 public:
  virtual ~VZOrderDetailCustomNavViewDelegate() = default;
  virtual void clickBackButton() {}
  virtual void clickShareButton() {}
};

// A page's own transparent top bar, laid over a large picture at the top of its content. Bottom to
// top: a frosted bar face that pages fade in as they scroll (`toolbarView`, with a grey hairline
// border), a dark shade that keeps the white icons readable over the picture (`maskImageView`,
// "order_mask_top", alpha 0.8 at first), the back button at the left and the share button at the
// right. Pages give it the frame (0, 0, screen width, 64): the buttons sit in the 44 points under
// the status bar. The bar forwards the taps; the page decides the look through the subviews.
class VZOrderDetailCustomNavView : public kit::View {
 public:
  // The distance the content scrolls while the bar face fades in.
  static constexpr double kFadeDistance = 150;

  // What a page fades with its content: the whole look (bar face, shade and both buttons), or only
  // the bar face and the back button (a page that hides the share button and keeps the shade).
  enum class Fade { Whole, FaceAndBack };

  void initWithFrame(const kit::Rect& frame) override;
  void layoutSubviews() override;

  std::shared_ptr<VZOrderDetailCustomNavViewDelegate> delegate() const { return delegate_.lock(); }
  void setDelegate(std::weak_ptr<VZOrderDetailCustomNavViewDelegate> d) { delegate_ = std::move(d); }
  std::shared_ptr<kit::View> toolbarView() const;
  const std::shared_ptr<kit::ImageView>& maskImageView() const { return maskImageView_; }
  const std::shared_ptr<kit::Button>& backButton() const { return backButton_; }
  const std::shared_ptr<kit::Button>& shareButton() const { return shareButton_; }

  void backAction();
  void shareAction();

  // Moves the look with the vertical content offset `y` of the page's scrolling view: over the
  // first 150 points the bar face fades in and the shade out, and from 70% of the way on the
  // buttons take their grey images; past that the bar stays opaque and grey; pulling down (y < 0)
  // changes nothing.
  void followContentOffset(double y, Fade fade = Fade::Whole);

  // The status bar reads as the buttons do: its glyphs white over the picture, dark once the
  // buttons are grey. A page showing the bar puts the style in force as it appears and after each
  // move of the look (only while it is the page in view: the top of its navigation stack, nothing
  // presented over it), and gives the application its dark glyphs back as it leaves.
  bool overThePicture() const { return !grey_; }
  // For a page that sets the buttons' images itself: which look they now show.
  void setOverThePicture(bool over) { grey_ = !over; }
  void applyStatusBarStyle(const kit::ViewController& page) const;
  static void restoreStatusBarStyle();

 private:
  std::weak_ptr<VZOrderDetailCustomNavViewDelegate> delegate_;
  std::shared_ptr<kit::VisualEffectView> toolbarView_;
  std::shared_ptr<kit::ImageView> maskImageView_;
  std::shared_ptr<kit::Button> backButton_;
  std::shared_ptr<kit::Button> shareButton_;
  bool grey_ = false;
};
