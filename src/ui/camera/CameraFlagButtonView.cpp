/*
 * Stacks a caption, a picture and a see-through control, and animates a selection mark over the
 * picture. Taps land on the control, which passes them through buttonClicked to the handler; the
 * mark changes only when showAnimationSelected is called. markView makes the mark on first use and
 * needs the picture and control from setup to exist by then.
 */
#include "ui/camera/CameraFlagButtonView.h"

#include "foundation/images/UIImage+Extend.h"
#include "kit/controls/Control.h"
#include "kit/controls/ImageView.h"
#include "kit/controls/Label.h"
#include "kit/text/Font.h"
#include "lq/images/WebImageViews.h"
#include "lq/views/SpringAnimation.h"

namespace {

void springMark(kit::View& mark, double side, double bounciness, double speed, const std::string& key) {
  auto spring = lq::SpringAnimation::animationWithPropertyNamed("bounds");
  // Animating the bounds, not the frame, keeps the centre fixed, so the mark grows and shrinks
  // around the middle of the picture.
  spring->setToValue(kit::Value(kit::Rect{0, 0, side, side}));
  spring->setSpringBounciness(bounciness);
  spring->setSpringSpeed(speed);
  lq::addAnimation(mark, spring, key);
}

}  // namespace

void CameraFlagButtonView::initWithText(const std::string& text, const std::optional<std::string>& imageUrl,
                                        Handler handler) {
  kit::View::initWithFrame({});
  text_ = text;
  imageUrl_ = imageUrl;
  if (handler) handler_ = std::move(handler);
  // Reads text_ and imageUrl_, so both are stored first.
  setup();
}

void CameraFlagButtonView::setup() {
  textLabel_ = kit::make<kit::Label>();
  textLabel_->initWithFrame({0, 57, 77, 15});
  textLabel_->setText(text_);
  textLabel_->setBackgroundColor(kit::Color::clearColor());
  textLabel_->setFont(kit::Font::system(12));
  textLabel_->setTextAlignment(kit::TextAlignment::Center);
  addSubview(textLabel_);

  ImageView_ = kit::make<kit::ImageView>();
  ImageView_->initWithFrame({14, 9, 47, 47});
  ImageView_->setBackgroundColor(kit::Color::clearColor());
  ImageView_->setUserInteractionEnabled(true);
  addSubview(ImageView_);
  if (imageUrl_) lq::setImageWithURL(ImageView_, *imageUrl_, nullptr);

  ctl_ = kit::make<kit::Control>();
  // Covers only the picture, so a tap on the caption does not reach the handler.
  ctl_->initWithFrame(ImageView_->frame());
  ctl_->setBackgroundColor(kit::Color::clearColor());
  ctl_->addTarget(
      this, [this] { buttonClicked(); }, kit::ControlEventTouchUpInside);
  addSubview(ctl_);
}

const std::shared_ptr<kit::ImageView>& CameraFlagButtonView::markView() {
  if (!markView_) {
    markView_ = kit::make<kit::ImageView>();
    markView_->initWithFrame({0, 0, kMarkSide, kMarkSide});
    markView_->setCenter(ImageView_->center());
    markView_->setImage(resourceImage("3tag_selectflag@2x", "png"));
    markView_->setUserInteractionEnabled(false);
    markView_->setHidden(true);
    // Above the picture but below the control, which therefore still gets the taps.
    insertSubviewBelow(markView_, ctl_);
  }
  return markView_;
}

void CameraFlagButtonView::showAnimationSelected(bool selected) {
  auto mark = markView();
  if (selected) {
    // Unhidden before the fade, as a hidden view would show none of it.
    mark->setHidden(false);
    kit::View::animateWithDuration(0.2, [mark] { mark->setAlpha(1); });
    springMark(*mark, kMarkSide, 20, 20, "changesize");
  } else {
    kit::View::animateWithDuration(
        0.2, [mark] { mark->setAlpha(0); },
        [mark](bool) {
          // A showing started meanwhile keeps the mark.
          if (mark->alpha() == 0) mark->setHidden(true);
        });
    // No bounce here, since swinging past 0 would mean a negative size.
    springMark(*mark, 0, 0, 30, "changesize2");
  }
}

void CameraFlagButtonView::buttonClicked() {
  if (handler_) handler_(*this);
}
