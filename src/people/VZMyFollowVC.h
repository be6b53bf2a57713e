#pragma once

#include <memory>
#include <vector>

#include "ui/base/VZTableBaseVC.h"

class VZFeedItem;

// The list of what the people and shops the user follows did, titled "我的关注". The people area
// completes it; `localArray` is the cached first page it shows before its own request answers.
class VZMyFollowVC : public VZTableBaseVC {
 public:
  void viewDidLoad() override;

  const std::vector<std::shared_ptr<VZFeedItem>>& localArray() const { return localArray_; }
  void setLocalArray(std::vector<std::shared_ptr<VZFeedItem>> items) { localArray_ = std::move(items); }

 private:
  std::vector<std::shared_ptr<VZFeedItem>> localArray_;
};
