#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <optional>
#include <string>
#include <vector>

#include "service/VZBaseNetService.h"

class VZCommonAddressItem;
class VZFeedItem;
class VZPostDetailItem;
class VZSecurityIssueItem;
class VZSingleCollectItem;
class VZUserCommentItem;
class VZUserInfoItem;

// The user network service: the account requests, the push-token binding, the message check,
// the IM token and the advertisement switch.
//
// Account requests take the caller's dictionary and two blocks. When a required key is missing
// (for the two social-login requests: when the dictionary is empty) nothing is sent and neither
// block runs. Keys are copied under their own names unless said otherwise; "unionid" travels as
// "third_unionid"; "app_id" is 1 whatever the caller gives.
class VZUserService : public VZBaseNetService {
 public:
  // "mapi/login": "username", "password" (required); "app_id" 1.
  void getLogin(const nlohmann::json& parameters, Success success, Failure failure);
  // "mapi/logout": "device_token" (bare) when given; "device_type" "iOS".
  void getLoginOut(const nlohmann::json& parameters, Success success, Failure failure);
  // "mapi/register": "password1", "username" (required); "vcode", "device_token" when given.
  void getRegister(const nlohmann::json& parameters, Success success, Failure failure);
  // "mapi/third_user_login": "third_key", "third_type", "device_token" when given; "app_id" 1.
  void getThirdLogin(const nlohmann::json& parameters, Success success, Failure failure);
  // "mapi/check_third_user_is_exist": "third_key", "third_type", "user_nick", "device_token",
  // "sex" when given.
  void getCheckFirstLogin(const nlohmann::json& parameters, Success success, Failure failure);
  // "mapi/send_act_code": "ccode", "mobilephone" (required); "device_token", "image_vcode".
  void getVercityCode(const nlohmann::json& parameters, Success success, Failure failure);
  // "mapi/active_by_vcode": "mobilephone", "ccode", "vcode" (required).
  void getVercityActivity(const nlohmann::json& parameters, Success success, Failure failure);
  // "mapi/send_reset_vcode": "user_name" (required); "image_vcode" when given.
  void getUpdateUserPasswordVCode(const nlohmann::json& parameters, Success success, Failure failure);
  // "mapi/reset_password_by_vcode": "user_name", "password", "vcode" (required).
  void getUpdateUserPasswordServiceVCode(const nlohmann::json& parameters, Success success, Failure failure);
  // "mapi/send_reg_code": "ccode", "mobilephone" (required); "image_vcode", "device_token".
  void getUserRegesiterVCode(const nlohmann::json& parameters, Success success, Failure failure);
  // "mapi/change_password": "new_password", "old_password" (required).
  void getUSerChangePassword(const nlohmann::json& parameters, Success success, Failure failure);
  // "mapi/update_user_name": "user_name" (required), the new public account number.
  void getChangeUserNick(const nlohmann::json& parameters, Success success, Failure failure);
  // "mapi/check_account_info"; the dictionary is not read.
  void getChectUserBind(const nlohmann::json& parameters, Success success, Failure failure);
  // "mapi/send_gate_code": "mobilephone" always; "image_vcode" when given.
  void sendGateCode(const nlohmann::json& parameters, Success success, Failure failure);
  // "mapi/login_from_gate": "username", "password" always.
  void loginFromGate(const nlohmann::json& parameters, Success success, Failure failure);
  // "mapi/mobile_bind_status": "mobilephone" when given.
  void checkMobileBindStatus(const nlohmann::json& parameters, Success success, Failure failure);
  // "mapi/check_user_mobile": "mobilephone", "vcode" when given.
  void checkUserMobile(const nlohmann::json& parameters, Success success, Failure failure);
  // "mapi/send_sms_voice": "telephone", "image_vcode" when given.
  void getVoiceCode(const nlohmann::json& parameters, Success success, Failure failure);
  // "mapi/app_config"; the dictionary is not read.
  void checkAuthImage(const nlohmann::json& parameters, Success success, Failure failure);

  // Tells the service which push token belongs to a user ("mapi/push_binding"). Reads "baidu_id",
  // "user_id", "channel_id" and "push_token" (sent bare: without blanks and angle brackets) from
  // the parameters; an empty dictionary sends nothing.
  void sendBindingDeviceToken(const nlohmann::json& parameters, Success success, Failure failure);
  // Withdraws a binding ("mapi/unbinding_push"); without "user_id" nothing is sent and no
  // callback runs.
  void sendReliverDeviceToken(const nlohmann::json& parameters, Success success, Failure failure);

  // "mapi/check_new_msg" with the caller's "user_id": the answer's "content" holds
  // "com_status", "like_status" and "msg_status". Without "user_id" nothing is sent and the
  // answer is false.
  bool sendCheckNewMessage(const nlohmann::json& parameters, Success success, Failure failure);
  // "mapi/get_user_token" with "app_id" 1: the answer's "content" holds the IM "token".
  void getRongYunUserToken(const nlohmann::json& parameters, Success success, Failure failure);

  // The advertisement switch ("adj/ad_switch", "ver" = "3.1"); the answer is passed on as it is.
  void checkShowAddsuccess(Success success, Failure failure);

  // The bare form of a printed push token: every blank, "<" and ">" removed.
  static std::string bareDeviceToken(const std::string& printed);

  // The goods list's promotion banner ("adj/activity_banner", goods/VZUserServiceGoods.cpp): only
  // the common parameters go out (`parameters` is not read); `success` gets the answer's "content".
  void getDoNailBannerPort(const nlohmann::json& parameters, Success success, Failure failure);

  // The follow feed ("mapi/get_feeds"; the picture feeds define these, in
  // feed/VZUserServiceFeeds.cpp). A page of 15 entries around "time_stamp": the newest
  // (`followOrientation` 1, "need_news" 1) or older ones (2, "need_news" 0); with "city" the
  // place fields too.
  using FeedList = std::vector<std::shared_ptr<VZFeedItem>>;
  using FeedsSuccess = Reply<FeedList>;
  void sendFeedsListWithParameters(const nlohmann::json& parameters, FeedsSuccess success, Failure failure);
  // Is there an entry newer than "time_stamp" (one entry, "need_news" 1).
  void checkUserFollowListStatus(const nlohmann::json& parameters, FeedsSuccess success, Failure failure);
  // The one entry older than "time_stamp".
  void checUserExitFeedList(const nlohmann::json& parameters, FeedsSuccess success, Failure failure);
  // The entries of a "content" array, in order.
  static FeedList converToFeedItem(const nlohmann::json& content);
  void setFollowOrientation(int64_t o) { followOrientation_ = o; }

  // Follows and blocks ("mapi/follow", "mapi/block"): what the target is (1 a user, 2 an album,
  // 3 a shop), whether to follow (1) or unfollow (2), and its id; the requests are built from these
  // settings, their parameters are not read. The target is "user_", "collect_" or "store_"
  // followed by the id, the id alone for another source; "method" is "follow" or "unfollow", left
  // out for another kind.
  void setFollowSourceType(int64_t type) { followSourceType_ = type; }
  int64_t followType() const { return followType_; }
  void setFollowType(int64_t type) { followType_ = type; }
  void setFollowId(std::string id) { followId_ = std::move(id); }
  void setFollowId(int64_t id) { followId_ = std::to_string(id); }
  // "mapi/follow" with "target" (and "method"); without an id nothing is sent (false).
  bool sendFeedFollowWithParameters(const nlohmann::json& parameters, Success success, Failure failure);
  // "mapi/block" with "target_id"; always sent.
  void sendBlockFollowWithParameters(const nlohmann::json& parameters, Success success, Failure failure);

  // People and message lists (people/VZUserServicePeople.cpp). Each sends a page of 15 with
  // "page_index" from its own counter: 0 for a first page (loadMore false), the index after the
  // last page that arrived for a load-more. A counter moves only when its page arrived, so a
  // failed page is asked for again. The operations answer whether the request went out: when
  // the key a list needs is missing nothing is sent, no block runs and no counter changes, and
  // the answer is false, so a screen can end the refresh it started. The parameters give only
  // the key named; other keys are not sent.
  using PostList = std::vector<std::shared_ptr<VZPostDetailItem>>;
  using PostsSuccess = Reply<PostList>;
  using ObjectList = std::vector<std::shared_ptr<kit::Object>>;
  using ObjectsSuccess = Reply<ObjectList>;
  using CommentList = std::vector<std::shared_ptr<VZUserCommentItem>>;
  using CommentsSuccess = Reply<CommentList>;

  // The kind of the follow list: 0 users, 1 albums, 2 shops. A request converts its rows as the
  // kind it was sent with, whatever the kind is when the answer arrives.
  void setPayaType(int64_t type) { payaType_ = type; }
  int64_t userLikePage() const { return userLikePage_; }
  int64_t followIndex() const { return followIndex_; }
  int64_t collectIndex() const { return collectIndex_; }
  int64_t storeIndex() const { return storeIndex_; }
  int64_t fansIndex() const { return fansIndex_; }
  int64_t userCenterCommentPage() const { return userCenterCommentPage_; }
  int64_t userCenterLikePage() const { return userCenterLikePage_; }
  int64_t userCenterMessagePage() const { return userCenterMessagePage_; }

  // The posts a user liked ("mapi/get_user_like_list", "user_id").
  bool sendUserLikeList(const nlohmann::json& parameters, bool loadMore, PostsSuccess success, Failure failure);
  // What a user follows ("mapi/get_follow_list", "host_id"): "list_type" "user", "collect" or
  // "store" and the counter by `payaType`; rows of `convetToFansList`.
  bool sendFollowListWithParameters(const nlohmann::json& parameters, bool loadMore, ObjectsSuccess success,
                                    Failure failure);
  // A user's fans ("mapi/get_fans_list", "host_id"); rows of `convetToFansList`.
  bool sendFansListWithParameters(const nlohmann::json& parameters, bool loadMore, ObjectsSuccess success,
                                  Failure failure);
  // The comments, likes and private messages the user received ("mapi/pull_comment",
  // "mapi/pull_like_relation", "mapi/pull_private_msg"; "user_id").
  bool getUserComment(const nlohmann::json& parameters, bool loadMore, CommentsSuccess success, Failure failure);
  bool getUserLike(const nlohmann::json& parameters, bool loadMore, CommentsSuccess success, Failure failure);
  bool getUserMessage(const nlohmann::json& parameters, bool loadMore, CommentsSuccess success, Failure failure);
  // Marks a kind of received message read ("mapi/update_msg": "user_id" and "type", "comment",
  // "like" or "private_msg").
  bool sendUpdateMessageStatus(const nlohmann::json& parameters, Success success, Failure failure);
  // A private message ("mapi/send_private_msg"): "to_user_id", "from_user_id" and "msg", all
  // three needed.
  bool sendMessage(const nlohmann::json& parameters, Success success, Failure failure);
  // A comment ("mapi/send_comment"): "to_user_id", "from_user_id", "post_id", "comment_id",
  // "comment_content" and "post_user_id", all six needed; "comment_source" 1, "comment_type" 2.
  bool sendComment(const nlohmann::json& parameters, Success success, Failure failure);

  // The rows of a follow or fans answer's "content" by kind: `VZFansItem` (0),
  // `VZShopProfileItem` (2) or `VZUserFollowAlbumItem` (any other). The one-argument form uses
  // the service's `payaType`.
  static ObjectList convetToFansList(const nlohmann::json& content, int64_t kind);
  ObjectList convetToFansList(const nlohmann::json& content) const { return convetToFansList(content, payaType_); }
  // The received comments, likes and private messages of a "content" array, in order.
  static CommentList converToCommentList(const nlohmann::json& content);
  static CommentList converToUserCenterLikeList(const nlohmann::json& content);
  static CommentList converToUserMessageList(const nlohmann::json& content);

  // Profiles. The user whose profile "mapi/home" loads: a number is kept as its decimal text;
  // unset or blank, the answer is the signed-in user's own profile.
  void setHostId(std::optional<std::string> id) { hostId_ = std::move(id); }
  void setHostId(int64_t id) { hostId_ = std::to_string(id); }
  // The user whose posts "mapi/get_post_list_by_user_id" pages through, and its page index.
  const std::optional<std::string>& userId() const { return userId_; }
  void setUserId(std::optional<std::string> id) { userId_ = std::move(id); }
  void setUserId(int64_t id) { userId_ = std::to_string(id); }
  int32_t userPostPage() const { return userPostPage_; }

  using ProfileSuccess = Reply<std::shared_ptr<VZUserInfoItem>>;
  // "mapi/home" with "host_id" when `hostId` is set and not blank; the dictionary is not read. The
  // answer's "content" becomes the profile record.
  void sendUserHome(const nlohmann::json& parameters, ProfileSuccess success, Failure failure);
  // "mapi/update_user_info": of the dictionary only "user_id", "nick_name", "province", "city",
  // "district", "qrcode", "signature", "user_image" and "sex" are sent, when present; an empty
  // dictionary sends nothing.
  void getUpdateUserInfo(const nlohmann::json& parameters, Success success, Failure failure);
  // A page of 15 of `userId`'s posts: a first page (loadMore false) asks for index 0, a load-more
  // for the index after the last page that arrived; `userPostPage` moves only when its page
  // arrived, so a failed load-more is asked for again. Without a `userId` nothing is sent (false).
  // The dictionary is not read.
  bool sendUserPostList(const nlohmann::json& parameters, bool loadMore, PostsSuccess success, Failure failure);
  // The balance of the signed-in user, through the secure base ("api/finance/user/balance"): the
  // answer's "content" → "balance" in fen.
  void getUserBalanceSuccess(Success success, Failure failure);

  // The wallet's pay password and security question (wallet/VZUserServiceFinance.cpp). Each
  // goes to the secure base under "api/finance/…", copies the caller's dictionary unchanged into
  // the form and hands the blocks the path and the answer (the error and the answer) as they
  // arrive. A wrong answer to the security question arrives in the success block ("content" →
  // "err_code" 91005 or 91006, with "chance"); a wrong pay password fails with 91000 and a wrong
  // image code with 400001.
  using IssueList = std::vector<std::shared_ptr<VZSecurityIssueItem>>;
  using IssuesSuccess = Reply<IssueList>;
  // "api/finance/issue/list": the questions of the answer's "content" array, in order (none when
  // it is not an array).
  void getFinanceIssueListSuccess(IssuesSuccess success, Failure failure);
  // "api/finance/user/issue": the user's own question, "content" → "issue_content".
  void getFinanceUserIssueSuccess(Success success, Failure failure);
  // "api/finance/password/issue/set": "password", "issue_no", "issue_password".
  void setFinanceUserIssueSetWith(const nlohmann::json& parameters, Success success, Failure failure);
  // "api/finance/password/issue": "issue_password".
  void verifyFinancePasswordIssueWith(const nlohmann::json& parameters, Success success, Failure failure);
  // "api/finance/password/vcode": "media_type" ("1" SMS, "2" voice), "image_vcode" when typed.
  void getFinancePasswordVcodeWith(const nlohmann::json& parameters, Success success, Failure failure);
  // "api/finance/password/set": "password".
  void setFinancePasswordWith(const nlohmann::json& parameters, Success success, Failure failure);
  // "api/finance/password/edit": "old_password", "new_password", "vcode".
  void modifiFinancePasswordWith(const nlohmann::json& parameters, Success success, Failure failure);
  // "api/finance/password/reset": "password" with "issue_password" or "vcode".
  void findFinancePasswordWith(const nlohmann::json& parameters, Success success, Failure failure);

  // A profile answer as a record: JSON nulls become nothing, the shop fields come from the
  // "user_store_…" keys, the counters from "user_counter", the verification from "extinfo".
  static std::shared_ptr<VZUserInfoItem> convertUserInfoItem(const nlohmann::json& content);
  // The posts of a "content" array whose "post_type" is "post", "plot", "slide", "topic" or
  // "video", in order, each with its picture and author (empty records when the answer has none).
  static PostList convertToLikeList(const nlohmann::json& content);

  // A user's albums, all at once ("mapi/show_collects" with the caller's "host_id"; without one
  // nothing is sent, no block runs and the answer is false). The albums area defines these
  // (album/VZUserServiceCollects.cpp).
  using CollectList = std::vector<std::shared_ptr<VZSingleCollectItem>>;
  using CollectsSuccess = Reply<CollectList>;
  bool sendUserCollectList(const nlohmann::json& parameters, CollectsSuccess success, Failure failure);
  // The albums of a "content" array, in order; an element that is not an object is skipped.
  static CollectList convertToCollectListInfo(const nlohmann::json& content);

  // Technician applications (certify/VZUserServiceCertify.cpp). "mapi/audit_manicurist" sends
  // "store_id", "id_image", "real_name", "mobilephone" and "id_card" when the dictionary holds
  // them (other keys are not sent); an empty dictionary sends nothing and no block runs.
  void nailArtistIdentify(const nlohmann::json& parameters, Success success, Failure failure);
  // "mapi/check_user_audit_store" and "mapi/check_manicurist_audit_status", with the common
  // parameters only (the latter's dictionary is not read).
  void checkUserAuditStoreSuccess(Success success, Failure failure);
  void nailArtistIsCheckIn(const nlohmann::json& parameters, Success success, Failure failure);

  // Service addresses (booking/VZUserServiceBookings.cpp). "mapi/get_default_common_address" with
  // every entry of the caller's dictionary: the answer's "content" as an address, or none.
  using AddressSuccess = Reply<std::shared_ptr<VZCommonAddressItem>>;
  void getDefaultCommonAddressWith(const nlohmann::json& parameters, AddressSuccess success, Failure failure);
  // "mapi/get_common_address_list": the caller's parameters plus "page_index" (0 for a first page,
  // the page after the last one that arrived for a load-more; the index moves only when its page
  // arrived) and "page_size" "20". The page's addresses are the objects of "content" that map, in
  // order (none when "content" is not a list); "count" is the answer's "count" as "%@" prints it.
  struct CommonAddressPage {
    std::optional<std::vector<std::shared_ptr<VZCommonAddressItem>>> array;
    std::string count;
  };
  using AddressListSuccess = Reply<CommonAddressPage>;
  void getCommonAddressListWith(const nlohmann::json& parameters, bool isLoadMore, AddressListSuccess success,
                                Failure failure);
  int64_t userCommonAddressIndex() const { return userCommonAddressIndex_; }
  // "mapi/add_common_address", "mapi/update_common_address", "mapi/delete_common_address": every
  // entry of the caller's dictionary; the success block gets the whole answer.
  void addCommonAddressWith(const nlohmann::json& parameters, Success success, Failure failure);
  void updateCommonAddressWith(const nlohmann::json& parameters, Success success, Failure failure);
  void deleteCommonAddressWith(const nlohmann::json& parameters, Success success, Failure failure);

  // Booking orders (booking/VZUserServiceBookings.cpp). "mapi/get_user_subscribe_order_count" with
  // the caller's "user_id" alone; without "user_id" nothing is sent and no block runs.
  void getUserOrderCount(const nlohmann::json& parameters, Success success, Failure failure);
  // "mapi/set_subscribe_order_by_orderid": the caller's "order_id" and "status" 2 (cancelled);
  // without "order_id" nothing is sent and no block runs.
  void userCancelOrderByOrderId(const nlohmann::json& parameters, Success success, Failure failure);

  // The table row of one account request (defined in the source).
  struct AccountRequest;

 private:
  void sendAccount(const AccountRequest& request, const nlohmann::json& parameters, Success success, Failure failure);
  void sendFeeds(FeedsSuccess success, Failure failure);
  void sendAddressChange(const char* path, const nlohmann::json& parameters, Success success, Failure failure);
  // One page of a people or message list: guarded by `key`, paged by `counter`; `arrived` gets the
  // path and the answer's "content".
  bool sendPage(const char* path, const char* key, int64_t VZUserService::*counter, const nlohmann::json& parameters,
                bool loadMore, Success arrived, Failure failure, const char* listType = nullptr);
  int64_t followOrientation_ = 0;
  int64_t followSourceType_ = 0;
  int64_t followType_ = 0;
  std::string followId_;
  std::optional<std::string> hostId_;
  std::optional<std::string> userId_;
  int32_t userPostPage_ = 0;
  int64_t payaType_ = 0;
  int64_t userLikePage_ = 0, followIndex_ = 0, collectIndex_ = 0, storeIndex_ = 0, fansIndex_ = 0;
  int64_t userCenterCommentPage_ = 0, userCenterLikePage_ = 0, userCenterMessagePage_ = 0;
  int64_t userCommonAddressIndex_ = 0;
};
