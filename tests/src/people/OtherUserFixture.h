/*
 * Feeds another user's page with canned answers from a loopback service and drives it for the
 * tests. The JSON builders make the payloads, which answer() wraps in the success envelope. A test
 * registers its answers first, logs in if it needs a session, then calls open(), which pushes the
 * page and starts its requests, and loaded(), which waits for them. The page, its root and the
 * navigation controller are shared through the fixture, so helpers such as switchTab() and
 * tipText() act on the page opened last.
 */
#pragma once

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <memory>
#include <string>
#include <vector>

#include "common/SDKCallLog.h"
#include "foundation/views/UIViewController+HUD.h"
#include "kit/controls/Label.h"
#include "kit/graphics/Image.h"
#include "kit/system/Reachability.h"
#include "lq/views/RefreshHeader.h"
#include "people/VZOtherNewestViewController.h"
#include "service/records/VZUserInfoItem.h"
#include "service/session/GlobalDataModel.h"
#include "support/LoopbackScreen.h"
#include "ui/feed/VZFeedView.h"

namespace peopletest {

using nlohmann::json;

// The code is the string "1", not a number. Answers for failures are written out by the tests
// themselves.
inline std::string answer(const json& content) {
  return json{{"code", "1"}, {"msg", ""}, {"content", content}}.dump();
}

// A profile as "mapi/home" answers it: an approved technician with a shop unless changed.
inline json profile(int64_t id = 1024) {
  // Only "user_id" follows the argument; nick, login name and shop stay the same for another id.
  // Tests turn this into other cases by overwriting or erasing keys.
  return {{"user_id", id},
          {"user_nick", "小鹿"},
          {"user_name", "lq1024"},
          {"user_image", "avatar1024"},
          {"user_type", 1},
          {"extinfo", {{"manicurist_verify", 1}}},
          {"like_num", 12},
          {"fans_num", 34},
          {"following", 56},
          {"follow_type", 0},
          {"user_store_id", "77"},
          {"user_store_name", "甲漆坊天河店"},
          {"user_store_address", "天河路1号"},
          {"user_store_logo", "logo77"}};
}

// A post of the list "mapi/get_post_list_by_user_id" answers, by the author.
inline json post(int64_t id, const std::string& type = "post", int64_t author = 1024) {
  // The id also names the text and the picture, so post(3) carries "秀3" and "p3". The author is
  // written both on the post and in its nested user record.
  return {{"post_id", id},
          {"post_type", type},
          {"user_id", author},
          {"post_content", "秀" + std::to_string(id)},
          {"image_info", {{"imageid", "p" + std::to_string(id)}, {"width", 600}, {"height", 800}}},
          {"user_info", {{"user_id", author}, {"user_nick", "作者" + std::to_string(author)}}}};
}

inline bool samePicture(const kit::ImagePtr& image, const std::string& name) {
  // Compares the encoded pixels, so two separately loaded copies of a picture are equal. A name
  // that loads nothing gives false and cannot match a missing image.
  auto named = kit::Image::imageNamed(name);
  return image && named && kit::pngRepresentation(*image) == kit::pngRepresentation(*named);
}

inline std::vector<std::string> events() {
  // Keeps the order of the calls and repeats a name that was reported twice. An event call without
  // arguments would throw at at(0).
  std::vector<std::string> names;
  for (const auto& call : SDKCallLog::shared().callsOf("MobClick"))
    if (call.operation == "event") names.push_back(call.arguments.at(0));
  return names;
}

// Another user's page pushed over a first screen, against the loopback service.
class OtherUserTest : public lqtest::LoopbackScreenTest {
 protected:
  void SetUp() override {
    LoopbackScreenTest::SetUp();
    // Pins the network state, so that the page's behaviour does not hang on the machine running
    // the tests.
    kit::Reachability::shared().setStatusForTests(kit::Reachability::Status::ReachableViaWiFi);
  }
  // The default 501 differs from the default page id 1024, so a plain logIn() leaves the page
  // another user's.
  static void logIn(const std::string& id = "501") {
    GlobalDataModel::sharedInstance()->setUserId(id);
    GlobalDataModel::sharedInstance()->setUserSession(std::string("s"));
  }
  // The record carries nothing but the id, or not even that for std::nullopt, so whatever else the
  // page shows came from the service. Returns before the answers are in.
  std::shared_ptr<VZOtherNewestViewController> open(std::optional<int64_t> id = 1024) {
    auto user = kit::make<VZUserInfoItem>();
    user->user_id = id;
    page = kit::make<VZOtherNewestViewController>();
    page->initWithShowBackButton(true);
    page->setOtherUserInforItem(user);
    root = kit::make<kit::ViewController>();
    root->init();
    show(root);
    nav->pushViewController(page, false);
    window->layoutIfNeeded();
    return page;
  }
  // Waits for the profile and the first page of the shown list.
  bool loaded() {
    // Two requests run side by side: the nick shows that the profile has come, since open() sets
    // none, and the ended refresh shows that the list has.
    return lqtest::runUntil(
        [&] { return page->otherUserInforItem()->user_nick() && !page->feedView()->header()->isRefreshing(); }, 10);
  }
  // Picks a tab as a tap does, and lets its slide end.
  void switchTab(long index) {
    page->segmentControl()->setSelectedSegmentIndex(index);
    lqtest::clock().advance(0.5);
  }
  std::string tipText() const {
    auto tip = window->viewWithTag(kTipViewTag);
    auto label = tip ? std::dynamic_pointer_cast<kit::Label>(tip->viewWithTag(kHUDLabelTag)) : nullptr;
    return label ? label->text() : "";
  }

  std::shared_ptr<kit::ViewController> root;
  std::shared_ptr<VZOtherNewestViewController> page;
};

}  // namespace peopletest
