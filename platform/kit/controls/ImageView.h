#pragma once

#include <vector>

#include "kit/graphics/Image.h"
#include "kit/views/View.h"

namespace kit {

// Shows a picture (the layer's contents, placed by the content mode). With animation images it
// cycles through them on the clock once started.
class ImageView : public View {
 public:
  ImageView();
  // Second phase with a picture: the frame takes the picture's size.
  virtual void initWithImage(ImagePtr image);

  const ImagePtr& image() const { return image_; }
  virtual void setImage(ImagePtr image);
  const ImagePtr& highlightedImage() const { return highlightedImage_; }
  void setHighlightedImage(ImagePtr image);
  bool isHighlighted() const { return highlighted_; }
  void setHighlighted(bool h);
  void setContentMode(ContentMode m) override;

  const std::vector<ImagePtr>& animationImages() const { return animationImages_; }
  void setAnimationImages(std::vector<ImagePtr> images) { animationImages_ = std::move(images); }
  // Seconds for one cycle; 0 means 1/30 s per picture.
  double animationDuration() const { return animationDuration_; }
  void setAnimationDuration(double d) { animationDuration_ = d; }
  // 0 repeats for ever.
  int animationRepeatCount() const { return animationRepeatCount_; }
  void setAnimationRepeatCount(int n) { animationRepeatCount_ = n; }
  void startAnimating();
  void stopAnimating();
  // True from startAnimating until stopAnimating or the last repeat has run.
  bool isAnimating() const;
  // The picture shown now (an animation frame while animating).
  ImagePtr displayedImage() const;

  Size sizeThatFits(Size size) const override;

 private:
  void updateContents();
  double cycle() const;
  ImagePtr image_;
  ImagePtr highlightedImage_;
  bool highlighted_ = false;
  std::vector<ImagePtr> animationImages_;
  double animationDuration_ = 0;
  int animationRepeatCount_ = 0;
  bool animating_ = false;
  double animationStart_ = 0;
};

// The layer's contents gravity of a content mode, named by where the picture shows on screen
// ("top" is the top edge, y growing downward).
const char* contentsGravityOf(ContentMode mode);

}  // namespace kit
