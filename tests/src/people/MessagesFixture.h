/*
 * Supplies sample entries for the comment, like and private-message lists, and a base test that
 * opens the message list on them. SetUp registers the answers and settings but opens nothing, so a
 * test can still replace any of them before it calls open(). That call keeps the screen in list,
 * which tapTab() and the tests then work on, so it has to come first. The pages load
 * asynchronously, and pageLoaded() is the way to wait for one before reading its rows.
 */
#pragma once

#include <nlohmann/json.hpp>

#include <memory>
#include <string>

#include "PeopleListsFixture.h"
#include "foundation/views/UIViewController+HUD.h"
#include "kit/controls/Label.h"
#include "people/VZUserMessageListVC.h"
#include "ui/routes/VZPeopleRoutes.h"

namespace peopletest {

// Entries of the received-message lists as the service sends them.
namespace messages {

using nlohmann::json;

inline json person(int64_t id, const std::string& nick) {
  return {{"user_id", id}, {"user_nick", nick}, {"user_image", "u" + std::to_string(id)}, {"suer_name", "lq"}};
}

// The sender's id and nick follow from cid: 7 gives user 27 called 评论者7. User 501 is both the
// receiver and the owner of the post.
inline json comment(int64_t cid, const std::string& text, int64_t postId = 41, const std::string& postType = "post",
                    int64_t ct = 1465990000) {
  return {{"from_user_info", person(20 + cid, "评论者" + std::to_string(cid))},
          {"to_user_info", person(501, "我")},
          {"post_info",
           {{"post_id", postId},
            {"post_image", "p" + std::to_string(postId)},
            {"post_user_id", 501},
            {"post_type", postType}}},
          {"cid", cid},
          {"cnt", text},
          {"type", 1},
          {"ct", ct}};
}

// Unlike a comment, a like has a single user_info, and its post names the owner under user_id
// instead of post_user_id.
inline json like(int64_t userId, int64_t postId, const std::string& postType, int64_t ct = 1465990000) {
  return {
      {"user_info", person(userId, "喜欢者" + std::to_string(userId))},
      {"post_info",
       {{"post_id", postId}, {"post_image", "p" + std::to_string(postId)}, {"user_id", 501}, {"post_type", postType}}},
      {"ct", ct}};
}

// Either side may be 501, who is then called 我, so one builder serves for messages received and
// sent. Any other id gives a nick such as 小9.
inline json privateMessage(int64_t from, int64_t to, const std::string& text, int64_t ct = 1465990000) {
  return {{"from_user_info", person(from, from == 501 ? "我" : "小" + std::to_string(from))},
          {"to_user_info", person(to, to == 501 ? "我" : "小" + std::to_string(to))},
          {"msg", text},
          {"ct", ct}};
}

}  // namespace messages

// The message list pushed over a first screen for the signed-in sample user 501, reminders on.
class MessageListTest : public PeopleListTest {
 protected:
  void SetUp() override {
    PeopleListTest::SetUp();
    GlobalDataModel::sharedInstance()->setIsShowMessage(true);
    GlobalDataModel::sharedInstance()->setUnReadChatCount(0);
    service.onJson("mapi/check_new_msg", listAnswer({{"com_status", 3}, {"like_status", 0}, {"msg_status", 5}}));
    service.onJson("mapi/update_msg", listAnswer(nlohmann::json::object()));
    service.onJson("mapi/pull_comment", listAnswer(nlohmann::json::array({messages::comment(7, "真好看")})));
    // Tests address these likes by row number, so the order slide, post, video, plot has to stay.
    service.onJson(
        "mapi/pull_like_relation",
        listAnswer(nlohmann::json::array({messages::like(30, 51, "slide"), messages::like(31, 52, "post"),
                                          messages::like(32, 53, "video"), messages::like(33, 54, "plot")})));
    service.onJson("mapi/pull_private_msg",
                   listAnswer(nlohmann::json::array({messages::privateMessage(9, 501, "在吗？想问问价格"),
                                                     messages::privateMessage(501, 8, "周六有空")})));
  }
  std::shared_ptr<VZUserMessageListVC> open() {
    list = std::dynamic_pointer_cast<VZUserMessageListVC>(VZRoutes::messageList());
    push(list);
    // Moves the clock on after the push and only then lays out, so that tests start with the
    // screen in place.
    lqtest::clock().advance(0.5);
    window->layoutIfNeeded();
    return list;
  }
  // Shows a tab as a tap on its title does.
  void tapTab(long index) {
    list->didSelectedItemIndex(index);
    window->layoutIfNeeded();
  }
  // A null page gives false, so a tab that was never shown fails the check instead of crashing.
  // The row count alone is not enough: a new page has 0 rows even before its answer arrives, so
  // the header must have stopped refreshing too.
  bool pageLoaded(const std::shared_ptr<VZUserMessageCenterVC>& page, size_t rows) {
    return page && lqtest::runUntil([&] { return page->dataArray().size() == rows && !refreshing(page->header()); });
  }
  // Gives an empty string when there is no tip, or when the tip has no label under the expected
  // tag.
  std::string tipText() const {
    auto tip = window->viewWithTag(kTipViewTag);
    auto label = tip ? std::dynamic_pointer_cast<kit::Label>(tip->viewWithTag(kHUDLabelTag)) : nullptr;
    return label ? label->text() : "";
  }
  std::shared_ptr<VZUserMessageListVC> list;
};

}  // namespace peopletest
