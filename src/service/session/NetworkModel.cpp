/*
 * Turns reachability changes into notifications: init subscribes once to the shared watcher, and
 * both init and each later change end in reachabilityChanged, which re-reads the status.
 */
#include "service/session/NetworkModel.h"

#include "kit/core/Notification.h"

NetworkModel::~NetworkModel() {
  if (observing_) kit::Reachability::shared().removeObserver(token_);
}

void NetworkModel::init() {
  if (!observing_) {
    std::weak_ptr<NetworkModel> weak = weakSelf<NetworkModel>();
    token_ = kit::Reachability::shared().addObserver([weak](kit::Reachability::Status) {
      if (auto self = weak.lock()) self->reachabilityChanged();
    });
    observing_ = true;
  }
  reachabilityChanged();
}

void NetworkModel::reachabilityChanged() {
  const int64_t previous = networkStatus_;
  networkStatus_ = static_cast<int64_t>(internetReach().status());
  auto& center = kit::NotificationCenter::defaultCenter();
  if (networkStatus_ == 0) {
    center.post(kNotReachable);
  } else if (networkStatus_ == 1) {
    // A repeated status 1 posts just the general change, while a repeated 2 posts kViaWiFi again.
    if (previous != 1) center.post(kViaWWAN);
  } else if (networkStatus_ == 2) {
    center.post(kViaWiFi);
  }
  center.post(kChange);
}
