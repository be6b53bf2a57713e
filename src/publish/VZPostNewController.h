#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "kit/graphics/Image.h"
#include "ui/VZBaseVC.h"

// The publish page of a new post: where its pictures came from, the pictures in grid order and
// the post's shop.
class VZPostNewController : public VZBaseVC {
 public:
  // 0: the album (or none yet); 1: the camera.
  int64_t imageFrom() const { return imageFrom_; }
  void setImageFrom(int64_t from) { imageFrom_ = from; }
  const std::vector<kit::ImagePtr>& postArray() const { return postArray_; }
  void setPostArray(std::vector<kit::ImagePtr> images) { postArray_ = std::move(images); }
  const std::optional<std::string>& store_id() const { return store_id_; }
  void setStore_id(std::optional<std::string> id) { store_id_ = std::move(id); }
  const std::optional<std::string>& store_name() const { return store_name_; }
  void setStore_name(std::optional<std::string> name) { store_name_ = std::move(name); }

 private:
  int64_t imageFrom_ = 0;
  std::vector<kit::ImagePtr> postArray_;
  std::optional<std::string> store_id_, store_name_;
};
