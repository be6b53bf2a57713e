/*
 * Holds the values of one banner entry, which can be set together at creation or one at a time
 * later; nothing is checked or computed.
 */
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "kit/core/Make.h"

// A forward declaration is enough, since only a shared pointer to the model is kept here.
class VZBannerItem;

// One entry of a banner: its title, picture, tag and the banner model behind it.
class SGFocusImageItem : public kit::Object {
 public:
  virtual void initWithTitle(std::string title, std::string image, int64_t tag);
  static std::shared_ptr<SGFocusImageItem> itemWithTitle(std::string title, std::string image, int64_t tag);

  const std::string& title() const { return title_; }
  void setTitle(std::string t) { title_ = std::move(t); }
  const std::string& image() const { return image_; }
  void setImage(std::string i) { image_ = std::move(i); }
  int64_t tag() const { return tag_; }
  void setTag(int64_t t) { tag_ = t; }
  const std::shared_ptr<VZBannerItem>& data() const { return data_; }
  void setData(std::shared_ptr<VZBannerItem> d) { data_ = std::move(d); }

 private:
  std::string title_;
  std::string image_;
  int64_t tag_ = 0;
  // Shared with its other holders, so changes to the model show here too; null until setData.
  std::shared_ptr<VZBannerItem> data_;
};
