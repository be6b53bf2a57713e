#pragma once

#include <cstdint>
#include <memory>

#include "kit/core/Make.h"
#include "kit/system/Reachability.h"

// Follows whether the internet is reachable and how, and announces every evaluation:
// "NetworkNotReachableNotfiicationName" (status 0), "NetworkViaWWANNotfiicationName" (1, when it
// was not 1 before), "NetworkViaWIFINotfiicationName" (2), then "NetworkChangeNotificationName".
class NetworkModel : public kit::Object {
 public:
  static constexpr const char* kNotReachable = "NetworkNotReachableNotfiicationName";
  static constexpr const char* kViaWWAN = "NetworkViaWWANNotfiicationName";
  static constexpr const char* kViaWiFi = "NetworkViaWIFINotfiicationName";
  static constexpr const char* kChange = "NetworkChangeNotificationName";

  ~NetworkModel() override;
  // Registers for the watcher's changes and evaluates the status at once.
  virtual void init();
  // Reads the watcher's status and posts the notifications.
  void reachabilityChanged();

  int64_t networkStatus() const { return networkStatus_; }
  void setNetworkStatus(int64_t status) { networkStatus_ = status; }
  kit::Reachability& internetReach() const { return kit::Reachability::shared(); }

 private:
  int64_t networkStatus_ = 0;
  kit::Reachability::Token token_ = 0;
  bool observing_ = false;
};
