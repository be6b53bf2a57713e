#pragma once

#include <memory>
#include <string>
#include <vector>

#include "kit/Forward.h"

class VZFeedItem;
class VZUserInfoItem;

// The people screens other areas open (src/people/VZPeopleRoutes.cpp).
namespace VZRoutes {
// Another user's page; the id text is read as an integer (0 when it has no leading digits).
std::shared_ptr<kit::ViewController> userPage(const std::string& userIdText);
// Another user's page for the user record as it is (null: a page without a user).
std::shared_ptr<kit::ViewController> userPage(const std::shared_ptr<VZUserInfoItem>& user);
std::shared_ptr<kit::ViewController> messageList();
// The feed of the people the user follows, starting from the cached items given.
std::shared_ptr<kit::ViewController> myFollow(const std::vector<std::shared_ptr<VZFeedItem>>& cached);
// The posts a user liked, her fans and whom she follows.
std::shared_ptr<kit::ViewController> userLikes(const std::shared_ptr<VZUserInfoItem>& user, bool isOtherUser);
std::shared_ptr<kit::ViewController> userFans(const std::shared_ptr<VZUserInfoItem>& user, bool isOther);
std::shared_ptr<kit::ViewController> userFollows(const std::shared_ptr<VZUserInfoItem>& user, bool isOther);
}  // namespace VZRoutes
