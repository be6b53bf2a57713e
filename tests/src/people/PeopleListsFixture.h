/*
 * Builds service answers and user records for the people screens, and gives their tests a window
 * to show a page in. A test hands the JSON from the builders to the loopback service, and the
 * fixture then puts the page on a navigation stack. Base set-up comes first, then network status
 * and the signed-in user, and a page is pushed only after that, so it appears to an online user
 * 501. Both settings live in shared objects, so a test that changes them affects every page it
 * opens afterwards.
 */
#pragma once

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <memory>
#include <optional>
#include <string>

#include "kit/system/Reachability.h"
#include "lq/views/RefreshFooter.h"
#include "lq/views/RefreshHeader.h"
#include "service/records/VZUserInfoItem.h"
#include "service/session/GlobalDataModel.h"
#include "support/LoopbackScreen.h"

namespace peopletest {

using nlohmann::json;

inline std::string listAnswer(const json& content) {
  return json{{"code", "1"}, {"msg", ""}, {"content", content}}.dump();
}

// A person of a fans or follow answer.
inline json fan(int64_t id, const std::string& nick) {
  // Both counts come from the id, so rows can be told apart: id 7 gives 17 fans, 27 posts and the
  // picture "a7".
  return {{"fid", id},
          {"type", "user"},
          {"follow_type", 1},
          {"fans_num", 10 + id},
          {"post_num", 20 + id},
          {"info", {{"user_id", id}, {"user_nick", nick}, {"user_image", "a" + std::to_string(id)}, {"user_type", 1}}}};
}

// A shop of the follow answer.
inline json shopEntry(int64_t id, const std::string& name) {
  return {{"post_num", 3},
          {"subscribe_num", 4},
          {"info", {{"id", id}, {"store_name", name}, {"store_address", "天河路" + std::to_string(id) + "号"}}}};
}

inline std::shared_ptr<VZUserInfoItem> user(std::optional<int64_t> id) {
  auto u = kit::make<VZUserInfoItem>();
  u->user_id = id;
  return u;
}

// A people list pushed over a first screen, against the loopback service.
class PeopleListTest : public lqtest::LoopbackScreenTest {
 protected:
  void SetUp() override {
    LoopbackScreenTest::SetUp();
    kit::Reachability::shared().setStatusForTests(kit::Reachability::Status::ReachableViaWiFi);
    GlobalDataModel::sharedInstance()->setUserId(std::string("501"));
    GlobalDataModel::sharedInstance()->setUserSession(std::string("s"));
  }
  void push(const std::shared_ptr<kit::ViewController>& page) {
    root = kit::make<kit::ViewController>();
    root->init();
    show(root);
    nav->pushViewController(page, false);
    window->layoutIfNeeded();
  }
  // A missing header counts as not refreshing.
  static bool refreshing(const std::shared_ptr<lq::RefreshHeader>& header) { return header && header->isRefreshing(); }

  std::shared_ptr<kit::ViewController> root;
};

}  // namespace peopletest
