/*
 * Holds what one tab shows as plain stored values. The setters just store and notify nobody. A
 * view controller makes its item on first request, and the tab bar controller collects the items
 * of its screens into the bar, which reads the enabled flag when an item is tapped.
 */
#pragma once

#include <optional>
#include <string>

#include "kit/core/Geometry.h"
#include "kit/core/Make.h"
#include "kit/graphics/Image.h"

namespace kit {

// What a screen shows in a tab bar.
class TabBarItem : public Object {
 public:
  virtual void init() {}
  // The type of the third argument picks the overload: 0L stores a tag, while nullptr or an image
  // sets the selected image.
  virtual void initWithTitle(const std::string& title, ImagePtr image, long tag);
  virtual void initWithTitle(const std::string& title, ImagePtr image, ImagePtr selectedImage);

  const std::string& title() const { return title_; }
  void setTitle(const std::string& t) { title_ = t; }
  const ImagePtr& image() const { return image_; }
  void setImage(ImagePtr i) { image_ = std::move(i); }
  const ImagePtr& selectedImage() const { return selectedImage_; }
  void setSelectedImage(ImagePtr i) { selectedImage_ = std::move(i); }
  // No value and an empty string are kept apart.
  const std::optional<std::string>& badgeValue() const { return badgeValue_; }
  void setBadgeValue(std::optional<std::string> b) { badgeValue_ = std::move(b); }
  long tag() const { return tag_; }
  void setTag(long t) { tag_ = t; }
  bool isEnabled() const { return enabled_; }
  void setEnabled(bool e) { enabled_ = e; }
  EdgeInsets imageInsets() const { return imageInsets_; }
  void setImageInsets(EdgeInsets i) { imageInsets_ = i; }
  Point titlePositionAdjustment() const { return titleAdjustment_; }
  void setTitlePositionAdjustment(Point p) { titleAdjustment_ = p; }

 private:
  std::string title_;
  ImagePtr image_, selectedImage_;
  std::optional<std::string> badgeValue_;
  long tag_ = 0;
  bool enabled_ = true;
  EdgeInsets imageInsets_;
  Point titleAdjustment_;
};

}  // namespace kit
