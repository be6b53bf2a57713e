#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "kit/core/Changes.h"
#include "kit/core/Geometry.h"
#include "kit/core/Make.h"
#include "kit/core/Transform3D.h"
#include "kit/core/Value.h"
#include "kit/graphics/Color.h"
#include "kit/graphics/Image.h"
#include "kit/graphics/Path.h"

namespace kit {

class View;
class Animation;

// A retained layer: geometry (bounds, position, anchor point, transform), looks for the renderer
// (colours, corner radius, border, shadow, contents) and sublayers in drawing order. A view's
// geometry lives in its backing layer, so view.frame and view.layer.frame are one value; a view's
// subviews' layers are sublayers of its layer, in the subviews' order.
class Layer : public Object {
 public:
  Layer() = default;
  ~Layer() override;

  // Geometry.
  Rect bounds() const { return bounds_; }
  void setBounds(const Rect& bounds);
  Point position() const { return position_; }
  void setPosition(Point position);
  Point anchorPoint() const { return anchorPoint_; }
  void setAnchorPoint(Point anchor);
  double zPosition() const { return zPosition_; }
  void setZPosition(double z) { zPosition_ = z, changes::note(); }
  const Transform3D& transform() const { return transform_; }
  void setTransform(const Transform3D& t);
  AffineTransform affineTransform() const { return transform_.affine(); }
  void setAffineTransform(const AffineTransform& t) { setTransform(Transform3D::fromAffine(t)); }
  const Transform3D& sublayerTransform() const { return sublayerTransform_; }
  void setSublayerTransform(const Transform3D& t) { sublayerTransform_ = t, changes::note(); }
  // The bounding box of the transformed bounds in the superlayer's space.
  Rect frame() const;
  void setFrame(const Rect& frame);

  // Points between this layer's space and its superlayer's (affine part of the transform).
  Point convertToSuperlayer(Point p) const;
  Point convertFromSuperlayer(Point p) const;

  // Looks.
  bool isHidden() const { return hidden_; }
  void setHidden(bool h) { hidden_ = h, changes::note(); }
  double opacity() const { return opacity_; }
  void setOpacity(double o);
  const std::optional<Color>& backgroundColor() const { return backgroundColor_; }
  void setBackgroundColor(std::optional<Color> c);
  double cornerRadius() const { return cornerRadius_; }
  void setCornerRadius(double r) { cornerRadius_ = r, changes::note(); }
  double borderWidth() const { return borderWidth_; }
  void setBorderWidth(double w) { borderWidth_ = w, changes::note(); }
  Color borderColor() const { return borderColor_; }
  void setBorderColor(Color c) { borderColor_ = c, changes::note(); }
  bool masksToBounds() const { return masksToBounds_; }
  void setMasksToBounds(bool m) { masksToBounds_ = m, changes::note(); }
  Color shadowColor() const { return shadowColor_; }
  void setShadowColor(Color c) { shadowColor_ = c, changes::note(); }
  double shadowOpacity() const { return shadowOpacity_; }
  void setShadowOpacity(double o) { shadowOpacity_ = o, changes::note(); }
  Size shadowOffset() const { return shadowOffset_; }
  void setShadowOffset(Size s) { shadowOffset_ = s, changes::note(); }
  double shadowRadius() const { return shadowRadius_; }
  void setShadowRadius(double r) { shadowRadius_ = r, changes::note(); }
  const std::optional<Path>& shadowPath() const { return shadowPath_; }
  void setShadowPath(std::optional<Path> p) { shadowPath_ = std::move(p), changes::note(); }
  const ImagePtr& contents() const { return contents_; }
  void setContents(ImagePtr image) { contents_ = std::move(image), changes::note(); }
  const std::string& contentsGravity() const { return contentsGravity_; }
  void setContentsGravity(std::string g) { contentsGravity_ = std::move(g), changes::note(); }
  double contentsScale() const { return contentsScale_; }
  void setContentsScale(double s) { contentsScale_ = s, changes::note(); }
  bool shouldRasterize() const { return shouldRasterize_; }
  void setShouldRasterize(bool r) { shouldRasterize_ = r; }
  const std::string& name() const { return name_; }
  void setName(std::string n) { name_ = std::move(n); }
  // A layer whose alpha masks this one (stored for the renderer).
  const std::shared_ptr<Layer>& mask() const { return mask_; }
  void setMask(std::shared_ptr<Layer> mask) { mask_ = std::move(mask), changes::note(); }

  // The layer tree.
  const std::vector<std::shared_ptr<Layer>>& sublayers() const { return sublayers_; }
  std::shared_ptr<Layer> superlayer() const { return superlayer_.lock(); }
  void addSublayer(const std::shared_ptr<Layer>& layer);
  void insertSublayer(const std::shared_ptr<Layer>& layer, size_t index);
  void insertSublayerBelow(const std::shared_ptr<Layer>& layer, const Layer* sibling);
  void insertSublayerAbove(const std::shared_ptr<Layer>& layer, const Layer* sibling);
  void replaceSublayer(const Layer* old, const std::shared_ptr<Layer>& with);
  void removeFromSuperlayer();
  size_t indexInSuperlayer() const;  // npos when none
  static constexpr size_t npos = static_cast<size_t>(-1);

  // The view this layer backs, or null for a free layer.
  View* delegateView() const { return view_; }

  // Drawing.
  void setNeedsDisplay() { needsDisplay_ = true, changes::note(); }
  bool needsDisplay() const { return needsDisplay_; }
  void clearNeedsDisplay() { needsDisplay_ = false; }

  // Keyed animations (see Animation.h).
  void addAnimation(std::shared_ptr<Animation> animation, const std::string& key = {});
  std::shared_ptr<Animation> animationForKey(const std::string& key) const;
  void removeAnimationForKey(const std::string& key);
  void removeAllAnimations();
  std::vector<std::string> animationKeys() const;
  // Called by Animation when an animation ends on the clock.
  void animationDidFinish(const Animation* animation);

  // Key-value access by key path ("position.x", "bounds.size", "transform.rotation.z" …);
  // none / false for an unknown path or a value of the wrong kind.
  Value valueForKeyPath(const std::string& path) const;
  bool setValueForKeyPath(const Value& v, const std::string& path);
  // What the renderer shows now: the model with the running animations applied.
  Value presentationValueForKeyPath(const std::string& path) const;

 protected:
  // The top-level keys; subclasses add theirs.
  virtual Value valueForKey(const std::string& key) const;
  virtual bool setValueForKey(const Value& v, const std::string& key);

 private:
  friend class View;
  void detachChild(Layer* child);
  void geometryChanged(const Rect& oldBounds);

  Rect bounds_;
  Point position_;
  Point anchorPoint_{0.5, 0.5};
  double zPosition_ = 0;
  Transform3D transform_;
  Transform3D sublayerTransform_;
  bool hidden_ = false;
  double opacity_ = 1;
  std::optional<Color> backgroundColor_;
  double cornerRadius_ = 0;
  double borderWidth_ = 0;
  Color borderColor_ = Color::blackColor();
  bool masksToBounds_ = false;
  Color shadowColor_ = Color::blackColor();
  double shadowOpacity_ = 0;
  Size shadowOffset_{0, -3};
  double shadowRadius_ = 3;
  std::optional<Path> shadowPath_;
  ImagePtr contents_;
  std::string contentsGravity_ = "resize";
  double contentsScale_ = 1;
  bool shouldRasterize_ = false;
  std::string name_;
  std::shared_ptr<Layer> mask_;
  std::vector<std::shared_ptr<Layer>> sublayers_;
  std::weak_ptr<Layer> superlayer_;
  View* view_ = nullptr;
  bool needsDisplay_ = false;
  std::vector<std::pair<std::string, std::shared_ptr<Animation>>> animations_;
};

}  // namespace kit
