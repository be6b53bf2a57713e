/*
 * Fills in an item's title and image, with either a tag or a selected image; the other fields keep
 * their values.
 */
#include "kit/screens/TabBarItem.h"

namespace kit {

void TabBarItem::initWithTitle(const std::string& title, ImagePtr image, long tag) {
  init();
  title_ = title;
  image_ = std::move(image);
  tag_ = tag;
}

void TabBarItem::initWithTitle(const std::string& title, ImagePtr image, ImagePtr selectedImage) {
  init();
  title_ = title;
  image_ = std::move(image);
  selectedImage_ = std::move(selectedImage);
}

}  // namespace kit
