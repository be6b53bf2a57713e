#pragma once

#include <memory>

#include "kit/Forward.h"
#include "kit/graphics/Image.h"
#include "kit/views/View.h"

namespace lq {

// A picture fitted into a largest size, with a crop rectangle over it that the user moves by
// dragging inside it and resizes by dragging a corner. The rectangle stays inside the picture and
// never gets smaller than kMinimumSide points a side; outside it the picture is dimmed. The
// cropped picture comes at the picture's own resolution.
class ImageCropper : public kit::View {
 public:
  static constexpr double kMinimumSide = 40;
  // A drag that starts this close to a corner resizes.
  static constexpr double kCornerReach = 22;
  enum class Corner { None, TopLeft, TopRight, BottomLeft, BottomRight };

  // The view takes the fitted picture's size; the crop rectangle starts as the whole picture.
  virtual void initWithImage(kit::ImagePtr image, kit::Size largestSize);

  const kit::ImagePtr& image() const { return image_; }
  // The crop rectangle in the view's coordinates.
  kit::Rect cropRect() const { return cropRect_; }
  // Takes the rectangle kept inside the picture and at least the minimum size.
  void setCropRect(const kit::Rect& rect);
  // Moves the rectangle, stopping at the picture's edges.
  void moveBy(kit::Point delta);
  // Drags one corner, the opposite corner staying where it is.
  void resizeBy(Corner corner, kit::Point delta);
  // The corner a drag starting at the point (view coordinates) takes, or None.
  Corner cornerAt(kit::Point point) const;

  // The part of the picture under the rectangle, upright, at the picture's resolution (scale 1);
  // nullptr without a picture.
  kit::ImagePtr croppedImage() const;
  // The same part of another picture of the picture's proportions (the picture before an effect
  // was drawn on it), at that picture's resolution; nullptr for an empty one.
  kit::ImagePtr croppedImage(const kit::Image& picture) const;

 private:
  void handlePan(kit::PanGestureRecognizer& pan);
  void updateOverlay();

  kit::ImagePtr image_;
  kit::Rect cropRect_;
  std::shared_ptr<kit::ImageView> imageView_;
  std::shared_ptr<kit::View> shades_[4];
  std::shared_ptr<kit::View> border_;
  Corner dragging_ = Corner::None;
  bool moving_ = false;
};

}  // namespace lq
