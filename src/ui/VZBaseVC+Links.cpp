/*
 * Helpers for links, messaging and notices: they split a link's query, read numbers from text,
 * sign the user in to chat and broadcast the count of unread messages. announceMessages relies on
 * leadingInteger for counts that arrive as strings.
 */
#include "ui/VZBaseVC+Links.h"

#include <cctype>
#include <limits>
#include <nlohmann/json.hpp>

#include "foundation/VZStringUtil.h"
#include "kit/core/Notification.h"
#include "lq/ImageCache.h"
#include "rongcloud/RCIM.h"
#include "rongcloud/RCIMClient.h"
#include "service/GlobalDataModel.h"
#include "service/VZInterface.h"

namespace vzbase {

bool isPresent(const std::optional<std::string>& text) {
  return VZStringUtil::shareInstance()->isNONil(text);
}

// Splits at the first '?' and the first '='. "page?id=5" gives "id" and "5"; "page?id=5&x=1" gives
// "id" and "5&x=1", as later pairs are not separated. Gives nothing if either sign is missing or
// '=' comes first.
std::optional<std::pair<std::string, std::string>> linkQuery(const std::string& detail) {
  auto question = detail.find('?');
  auto equals = detail.find('=');
  if (question == std::string::npos || equals == std::string::npos || equals < question) return std::nullopt;
  return std::make_pair(detail.substr(question + 1, equals - question - 1), detail.substr(equals + 1));
}

// Skips leading spaces, takes one sign and reads digits up to the first other character: " -12ab"
// gives -12, and text without digits gives 0.
int64_t leadingInteger(const std::string& text) {
  size_t i = 0;
  while (i < text.size() && std::isspace(static_cast<unsigned char>(text[i]))) ++i;
  bool negative = false;
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
  // Saturates at the ends of the 64-bit range, as the platform's reading does.
  uint64_t value = 0;
  // The negative range reaches one further than the positive one.
  const uint64_t limit =
      negative ? uint64_t(std::numeric_limits<int64_t>::max()) + 1 : uint64_t(std::numeric_limits<int64_t>::max());
  for (; i < text.size() && std::isdigit(static_cast<unsigned char>(text[i])); ++i) {
    uint64_t digit = uint64_t(text[i] - '0');
    // Tested before multiplying, so value * 10 + digit cannot pass the limit.
    if (value > (limit - digit) / 10) {
      value = limit;
      break;
    }
    value = value * 10 + digit;
  }
  // The lowest value has no positive counterpart in 64 bits, so it is returned directly and not
  // negated.
  if (negative) return value == limit ? std::numeric_limits<int64_t>::min() : -int64_t(value);
  return int64_t(value);
}

// The current user is set before connecting. The three callbacks are empty, so the outcome is not
// reported to the caller.
void connectIM(const GlobalDataModel& session) {
  std::string portrait;
  if (isPresent(session.userImage())) {
    portrait =
        VZInterface::sharedInstance()->getAPIWithKey("onLineImageApi").value_or("") + *session.userImage() + "_150_150";
  }
  auto user = kit::make<RCUserInfo>();
  user->initWithUserId("s" + session.userId().value_or("(null)"), session.userNick().value_or(""), portrait);
  RCIMClient::sharedRCIMClient()->setCurrentUserInfo(user);
  RCIM::sharedRCIM()->connectWithToken(
      session.user_token().value_or(""), [](const std::string&) {}, [](int) {}, [] {});
}

// Counts may be numbers or strings, and a missing one is 0: 2, "3" and none post 5. Nothing is
// posted when all three are 0.
void announceMessages(const nlohmann::json& response) {
  if (!response.is_object() || !response.contains("content") || !response["content"].is_object()) return;
  const auto& content = response["content"];
  auto count = [&content](const char* key) -> int64_t {
    if (!content.contains(key)) return 0;
    const auto& v = content[key];
    if (v.is_number_integer()) return v.get<int64_t>();
    if (v.is_number()) return static_cast<int64_t>(v.get<double>());
    if (v.is_string()) return leadingInteger(v.get<std::string>());
    return 0;
  };
  int64_t com = count("com_status"), like = count("like_status"), msg = count("msg_status");
  if (com == 0 && like == 0 && msg == 0) return;
  kit::NotificationCenter::defaultCenter().post("UserHasMessageNotificationName", {},
                                                nlohmann::json{{"messageCount", com + like + msg}});
}

void freeImageMemory() {
  lq::ImageCache::sharedImageCache()->clearMemory();
}

}  // namespace vzbase
