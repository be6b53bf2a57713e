#pragma once

#include <memory>

#include "kit/Forward.h"
#include "kit/views/View.h"

// What the opening and closing shutter views share: two picture halves, each in an image view the
// size of the view, the right one on top. A subclass says where the halves start and how they move.
class CameraShutterView : public kit::View {
 public:
  using ImagePtr = std::shared_ptr<const kit::Image>;

  // The two image views without pictures; no tap handling.
  void initWithFrame(const kit::Rect& frame) override;
  // Keeps the pictures; a tap on the view plays the effect.
  virtual void initWithFrame(const kit::Rect& frame, ImagePtr leftImage, ImagePtr rightImage);

  void setupLeftImageView();
  void setupRightImageView();
  virtual void startAnimation() = 0;
  virtual void changeFrame() = 0;

  const ImagePtr& leftImage() const { return leftImage_; }
  void setLeftImage(ImagePtr i) { leftImage_ = std::move(i); }
  const ImagePtr& rightImage() const { return rightImage_; }
  void setRightImage(ImagePtr i) { rightImage_ = std::move(i); }
  const std::shared_ptr<kit::ImageView>& leftImageView() const { return leftImageView_; }
  void setLeftImageView(std::shared_ptr<kit::ImageView> v) { leftImageView_ = std::move(v); }
  const std::shared_ptr<kit::ImageView>& rightImageView() const { return rightImageView_; }
  void setRightImageView(std::shared_ptr<kit::ImageView> v) { rightImageView_ = std::move(v); }

 protected:
  // Where the left half starts, as a multiple of the view's size (the right half mirrors it).
  virtual double startSide() const = 0;
  // Moves the left half by (dx·W, dy·H) and the right half the other way, over the duration;
  // `then` runs when the move ends.
  void slideHalves(double dx, double duration, std::function<void()> then);
  void placeHalves(double side);

 private:
  std::shared_ptr<kit::ImageView> makeHalf(const ImagePtr& image, double side);

  ImagePtr leftImage_, rightImage_;
  std::shared_ptr<kit::ImageView> leftImageView_, rightImageView_;
};
