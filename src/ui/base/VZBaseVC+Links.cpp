/*
 * Gathers the base screen's small dealings with the IM client, the message check and the image
 * cache, along with the parsing of link targets. The functions keep no state of their own: what
 * they need comes in as arguments or from shared instances.
 */
#include "ui/base/VZBaseVC+Links.h"

#include <cctype>
#include <limits>
#include <nlohmann/json.hpp>

#include "foundation/values/VZStringUtil.h"
#include "kit/core/Notification.h"
#include "lq/Convert.h"
#include "lq/images/ImageCache.h"
#include "rongcloud/RCIM.h"
#include "rongcloud/RCIMClient.h"
#include "service/VZAnswer.h"
#include "service/VZInterface.h"
#include "service/session/GlobalDataModel.h"

namespace vzbase {

std::optional<std::pair<std::string, std::string>> linkQuery(const std::string& detail) {
  auto question = detail.find('?');
  auto equals = detail.find('=');
  if (question == std::string::npos || equals == std::string::npos || equals < question) return std::nullopt;
  // For "shop?id=12" this gives "id" and "12". Later pairs are not split off: "a?b=1&c=2" gives
  // "b" and "1&c=2".
  return std::make_pair(detail.substr(question + 1, equals - question - 1), detail.substr(equals + 1));
}

std::string portraitAddress(const std::optional<std::string>& imageId) {
  if (!VZStringUtil::shareInstance()->isNONil(imageId)) return {};
  return VZInterface::sharedInstance()->getAPIWithKey("onLineImageApi").value_or("") + *imageId + "_150_150";
}

void connectIM(const GlobalDataModel& session, std::function<void(bool tokenRejected)> failed) {
  auto user = kit::make<RCUserInfo>();
  user->initWithUserId("s" + session.userId().value_or("(null)"), session.userNick().value_or(""),
                       portraitAddress(session.userImage()));
  // The user is set before connecting, so the client already knows whose connection it is.
  RCIMClient::sharedRCIMClient()->setCurrentUserInfo(user);
  RCIM::sharedRCIM()->connectWithToken(
      session.user_token().value_or(""), [](const std::string&) {},
      [failed](int) {
        if (failed) failed(false);
      },
      [failed] {
        if (failed) failed(true);
      });
}

void announceMessages(const nlohmann::json& response) {
  const nlohmann::json* content = vzanswer::contentObject(response);
  if (!content) return;
  // A missing key or a value that is not a number counts as 0, so a partial answer still yields a
  // total.
  auto count = [content](const char* key) -> int64_t {
    auto it = content->find(key);
    return it == content->end() ? 0 : lq::convert::integerOf(*it).value_or(0);
  };
  int64_t com = count("com_status"), like = count("like_status"), msg = count("msg_status");
  // Counts of 2, 0 and 1 pass this test and post a messageCount of 3.
  if (com == 0 && like == 0 && msg == 0) return;
  kit::NotificationCenter::defaultCenter().post("UserHasMessageNotificationName", {},
                                                nlohmann::json{{"messageCount", com + like + msg}});
}

void freeImageMemory() {
  lq::ImageCache::sharedImageCache()->clearMemory();
}

}  // namespace vzbase
