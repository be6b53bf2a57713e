#pragma once

#include <nlohmann/json.hpp>
#include <string>

#include "kit/core/Notification.h"

namespace lqtest {

// Counts the posts of one notification name while it lives and keeps the last user information.
class NotificationCounter {
 public:
  explicit NotificationCounter(const std::string& name) {
    kit::NotificationCenter::defaultCenter().addObserver(this, name, [this](const kit::Notification& n) {
      ++count;
      userInfo = n.userInfo();
    });
  }
  ~NotificationCounter() { kit::NotificationCenter::defaultCenter().removeObserver(this); }
  NotificationCounter(const NotificationCounter&) = delete;
  NotificationCounter& operator=(const NotificationCounter&) = delete;

  int count = 0;
  nlohmann::json userInfo;
};

}  // namespace lqtest
