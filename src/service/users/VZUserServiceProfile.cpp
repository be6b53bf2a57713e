// The profile requests of the user service, the balance request and the profile converter.
#include <nlohmann/json.hpp>

#include "foundation/values/VZStringUtil.h"
#include "lq/Convert.h"
#include "lq/data/Model.h"
#include "service/VZAnswer.h"
#include "service/records/VZUserInfoItem.h"
#include "service/users/VZUserService.h"

using json = nlohmann::json;
using lq::convert::integerOf;
using lq::convert::textOf;
using vzanswer::member;

namespace {

using U = VZUserInfoItem;

// The shop fields, each only when its key is there.
const std::pair<const char*, U::Text U::*> kShopTexts[] = {
    {"user_store_id", &U::store_id},           {"user_store_latitude", &U::store_lati},
    {"user_store_longitude", &U::store_lonti}, {"user_store_name", &U::store_name},
    {"user_store_address", &U::store_address}, {"user_store_logo", &U::store_logo},
};

// The keys of a profile edit, in the order they are sent.
const char* const kProfileEditKeys[] = {"user_id", "nick_name", "province",   "city", "district",
                                        "qrcode",  "signature", "user_image", "sex"};

// A missing or null key gives nothing, so the caller picks the default. A value that is there but
// can't be read as an integer counts as 0 and so gives false, not nothing.
std::optional<bool> truth(const json& object, const char* key) {
  const auto& v = member(object, key);
  if (v.is_null()) return std::nullopt;
  return integerOf(v).value_or(0) != 0;
}

// Element i of a counter pair, when there is one.
U::Number element(const json& array, size_t i) {
  // The size test comes before the indexing: a one-element array has no element 1 and gives
  // nothing, as does a value that is no array.
  if (!array.is_array() || array.size() <= i) return std::nullopt;
  return integerOf(array[i]);
}

}  // namespace

// Ignores the parameters argument; the one variable input is the host id held by the service. The
// converter is wrapped around the success block, so the caller gets a profile item instead of
// JSON.
void VZUserService::sendUserHome(const json&, ProfileSuccess success, Failure failure) {
  query()["requestMethod"] = "mapi/home";
  if (VZStringUtil::shareInstance()->isNONil(hostId_)) queryDictionary()["host_id"] = *hostId_;
  sendToSeriviceWithSuccess(readingContent(std::move(success), &convertUserInfoItem), std::move(failure));
}

void VZUserService::getUpdateUserInfo(const json& parameters, Success success, Failure failure) {
  // An edit with nothing in it sends no request, and neither block is called.
  if (isEmptyDictionary(parameters)) return;
  query()["requestMethod"] = "mapi/update_user_info";
  for (const char* key : kProfileEditKeys) {
    // Keys outside the list are dropped and absent ones are left out: {"sex": 1, "age": 30} adds
    // only sex. A key present with a null value still goes through formValue.
    if (auto it = parameters.find(key); it != parameters.end()) queryDictionary()[key] = formValue(*it);
  }
  sendToSeriviceWithSuccess(std::move(success), std::move(failure));
}

bool VZUserService::sendUserPostList(const json&, bool loadMore, PostsSuccess success, Failure failure) {
  // False means that nothing was sent and neither block will run; true says only that the request
  // was handed on, not that it succeeded.
  if (!userId_ || userId_->empty()) return false;
  // The counter moves to the page asked for only when that page arrived.
  const int32_t page = loadMore ? userPostPage_ + 1 : 0;
  query()["requestMethod"] = "mapi/get_post_list_by_user_id";
  queryDictionary()["user_id"] = *userId_;
  queryDictionary()["page_size"] = 15;
  queryDictionary()["page_index"] = page;
  // The block holds the service strongly, so the page counter still exists when the answer comes.
  sendToSeriviceWithSuccess(
      [self = this->self<VZUserService>(), page, success = std::move(success)](const std::string& path,
                                                                               const json& response) {
        // With the counter at 2, loading more asks for page 3, and a failure leaves it at 2 so
        // that the next try asks for 3 again. It is set before the success block runs, so a
        // further load started from there asks for page 4.
        self->userPostPage_ = page;
        if (success) success(path, convertToLikeList(member(response, "content")));
      },
      std::move(failure));
  return true;
}

void VZUserService::getUserBalanceSuccess(Success success, Failure failure) {
  query()["requestMethod"] = "api/finance/user/balance";
  // Goes out through the pay sender, unlike the other requests here, and hands the caller the
  // answer unconverted.
  payToSeriviceWithSuccess(std::move(success), std::move(failure));
}

std::shared_ptr<VZUserInfoItem> VZUserService::convertUserInfoItem(const json& content) {
  // The profile keys copied to the field of the same name.
  auto user = VZUserInfoItem::fromAnswer(
      content, {"city",         "cover",      "district",    "province",       "signature",
                "user_name",    "user_email", "user_mobile", "user_real_name", "user_identity_number",
                "be_liked_num", "fans_num",   "follow_type", "following",      "like_num",
                "sex",          "user_id",    "collect_num", "post_num",       "user_store_type",
                "can_share",    "user_nick",  "user_image",  "user_type"});
  user->user_finance_password_status = truth(content, "user_finance_password_status").value_or(false);
  user->user_finance_issue_status = truth(content, "user_finance_issue_status").value_or(false);
  for (const auto& [key, field] : kShopTexts) {
    // Presence is checked first because indexing a const JSON object with a missing key is
    // undefined. A missing key leaves the field as it was.
    if (content.is_object() && content.contains(key)) (*user).*field = textOf(content[key]);
  }
  // Without a counter object the fields below are not touched.
  if (const auto& counter = member(content, "user_counter"); counter.is_object()) {
    user->subscribe_num = integerOf(member(counter, "subscribe_num"));
    // The pair holds the total, then the part about to run out: [5, 2] gives 5 and 2, while [5]
    // leaves the second without a value.
    user->coupons_num_all = element(member(counter, "coupons_num"), 0);
    user->coupons_num_willOut = element(member(counter, "coupons_num"), 1);
    user->msg_num = integerOf(member(counter, "msg_num"));
    user->order_num = integerOf(member(counter, "order_num"));
    user->red_num_all = element(member(counter, "red_num"), 0);
    user->red_num_willOut = element(member(counter, "red_num"), 1);
  }
  const auto& ext = member(content, "extinfo");
  // No extinfo at all means status 0.
  user->verify_status = ext.is_null() ? 0 : integerOf(member(ext, "manicurist_verify"));
  return user;
}
