#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <vector>

#include "service/VZBaseNetService.h"

class VZFeedItem;

// The user network service: the account requests and the push-token binding.
class VZUserService : public VZBaseNetService {
 public:
  // Tells the service which push token belongs to a user ("mapi/push_binding"). Reads "baidu_id",
  // "user_id", "channel_id" and "push_token" (sent bare: without blanks and angle brackets) from
  // the parameters; an empty dictionary sends nothing.
  void sendBindingDeviceToken(const nlohmann::json& parameters, Success success, Failure failure);
  // Withdraws a binding ("mapi/unbinding_push"); without "user_id" nothing is sent and no
  // callback runs.
  void sendReliverDeviceToken(const nlohmann::json& parameters, Success success, Failure failure);

  // "mapi/check_new_msg" with the caller's "user_id": the answer's "content" holds
  // "com_status", "like_status" and "msg_status".
  void sendCheckNewMessage(const nlohmann::json& parameters, Success success, Failure failure);
  // "mapi/get_user_token" with "app_id" 1: the answer's "content" holds the IM "token".
  void getRongYunUserToken(const nlohmann::json& parameters, Success success, Failure failure);

  // The advertisement switch ("adj/ad_switch", "ver" = "3.1"); the answer is passed on as it is.
  void checkShowAddsuccess(Success success, Failure failure);

  // The bare form of a printed push token: every blank, "<" and ">" removed.
  static std::string bareDeviceToken(const std::string& printed);

  // The follow feed ("mapi/get_feeds"; the picture feeds define these, in
  // feed/VZUserServiceFeeds.cpp). A page of 15 entries around "time_stamp": the newest
  // (`followOrientation` 1, "need_news" 1) or older ones (2, "need_news" 0); with "city" the
  // place fields too.
  using FeedList = std::vector<std::shared_ptr<VZFeedItem>>;
  using FeedsSuccess = std::function<void(const std::string& path, const FeedList& entries)>;
  void sendFeedsListWithParameters(const nlohmann::json& parameters, FeedsSuccess success, Failure failure);
  // Is there an entry newer than "time_stamp" (one entry, "need_news" 1).
  void checkUserFollowListStatus(const nlohmann::json& parameters, FeedsSuccess success, Failure failure);
  // The one entry older than "time_stamp".
  void checUserExitFeedList(const nlohmann::json& parameters, FeedsSuccess success, Failure failure);
  // The entries of a "content" array, in order.
  static FeedList converToFeedItem(const nlohmann::json& content);
  int64_t followOrientation() const { return followOrientation_; }
  void setFollowOrientation(int64_t o) { followOrientation_ = o; }

 private:
  void sendFeeds(FeedsSuccess success, Failure failure);
  int64_t followOrientation_ = 0;
};
