#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "ui/VZBaseVC.h"

namespace kit {
class Image;
}

// The publish page. The publishing area completes it; in topic mode (`isTopical`) the new post
// carries the topic's tags (`topicalFlags`).
class VZPostNewController : public VZBaseVC {
 public:
  int64_t imageFrom() const { return imageFrom_; }
  void setImageFrom(int64_t v) { imageFrom_ = v; }
  const std::vector<std::shared_ptr<kit::Image>>& postArray() const { return postArray_; }
  void setPostArray(std::vector<std::shared_ptr<kit::Image>> v) { postArray_ = std::move(v); }
  bool isTopical() const { return isTopical_; }
  void setIsTopical(bool v) { isTopical_ = v; }
  const std::vector<std::string>& topicalFlags() const { return topicalFlags_; }
  void setTopicalFlags(std::vector<std::string> v) { topicalFlags_ = std::move(v); }

 private:
  int64_t imageFrom_ = 0;
  std::vector<std::shared_ptr<kit::Image>> postArray_;
  bool isTopical_ = false;
  std::vector<std::string> topicalFlags_;
};
