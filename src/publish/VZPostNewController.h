#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "ui/VZBaseVC.h"

namespace kit {
class Image;
}

// The publish page of a new post: where its pictures came from, the pictures in grid order and
// the post's shop. The publishing area completes it; in topic mode (`isTopical`) the new post
// carries the topic's tags (`topicalFlags`).
class VZPostNewController : public VZBaseVC {
 public:
  // 0: the album (or none yet); 1: the camera.
  int64_t imageFrom() const { return imageFrom_; }
  void setImageFrom(int64_t from) { imageFrom_ = from; }
  const std::vector<std::shared_ptr<const kit::Image>>& postArray() const { return postArray_; }
  void setPostArray(std::vector<std::shared_ptr<const kit::Image>> images) { postArray_ = std::move(images); }
  bool isTopical() const { return isTopical_; }
  void setIsTopical(bool v) { isTopical_ = v; }
  const std::vector<std::string>& topicalFlags() const { return topicalFlags_; }
  void setTopicalFlags(std::vector<std::string> v) { topicalFlags_ = std::move(v); }
  const std::optional<std::string>& store_id() const { return store_id_; }
  void setStore_id(std::optional<std::string> id) { store_id_ = std::move(id); }
  const std::optional<std::string>& store_name() const { return store_name_; }
  void setStore_name(std::optional<std::string> name) { store_name_ = std::move(name); }

 private:
  int64_t imageFrom_ = 0;
  std::vector<std::shared_ptr<const kit::Image>> postArray_;
  bool isTopical_ = false;
  std::vector<std::string> topicalFlags_;
  std::optional<std::string> store_id_, store_name_;
};
