/*
 * Supplies the tutorial tests with service answers in JSON and with a fixture that opens the
 * tutorial page against them. The builders make the payloads, answer() wraps them in the service's
 * envelope, and serve() registers one for each of the page's four requests. A test calls serve()
 * first and opens the page afterwards, because showing the page starts its requests. The analytics
 * log, the network status and the logged-in user sit in shared objects, so what one test puts
 * there is still there for the next unless it is reset.
 */
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "common/SDKCallLog.h"
#include "foundation/views/UIViewController+HUD.h"
#include "kit/controls/Label.h"
#include "kit/lists/ScrollView.h"
#include "kit/lists/TableView.h"
#include "kit/system/Reachability.h"
#include "service/session/GlobalDataModel.h"
#include "support/HUDText.h"
#include "support/LoopbackScreen.h"
#include "tutorial/VZDetailImageTextViewController.h"

namespace tuttest {

using nlohmann::json;

// Wraps a payload as a successful answer, which is what code "1" means here. Tests of failures
// write their own text with code "0".
inline std::string answer(const json& content) {
  return json{{"code", "1"}, {"msg", ""}, {"content", content}}.dump();
}

// The price is taken as JSON so that a caller decides its type; an empty string stands for goods
// without a price. The title goes into the image id, which keeps the pictures of different goods
// apart.
inline json goods(const std::string& title, const std::string& url, const json& price) {
  return {{"type", "url"}, {"image_id", "g_" + title}, {"width", 120}, {"height", 120}, {"title", title}, {"url", url},
          {"price", price}};
}

// Both addresses come from the name, the _hd one first and the _sd one second, so two videos in
// one tutorial stay distinct. They are bare file names: a test that really plays a video puts a
// full address in urlList.
inline json video(const std::string& name) {
  return {
      {"type", "video"},
      {"video_id", 31},
      {"video_info",
       {{"mediainfo",
         {{"keyFrames", {"http://127.0.0.1/" + name + ".jpg"}}, {"urlList", {name + "_hd.mp4", name + "_sd.mp4"}}}}}}};
}

// A tutorial with every kind of block: text, two pictures, a video, linked goods, a group of three
// and a second video, then one block of an unknown kind.
inline json tutorialJson(int64_t id = 88, int64_t followType = 1) {
  // Tests reach into "slide" by position, for example [3] for the video "v1", and count on two
  // pictures and two videos. A new block in the middle would shift those positions. like_num is
  // fixed at 12, independent of how many likers are served.
  return {{"id", id},
          {"image_info", {{"imageid", "cover"}, {"width", 640}, {"height", 480}}},
          {"create_time", "2026-12-17 08:00:00"},
          {"isLiked", 0},
          {"like_num", 12},
          {"comment_num", 3},
          {"post_content",
           {{"title", "渐变美甲教程"},
            {"abstract", "三步"},
            {"slide",
             {{{"type", "text"}, {"description", "先涂一层底油"}},
              {{"type", "image"}, {"imageid", "i1"}, {"width", 600}, {"height", 400}},
              {{"type", "image"}, {"imageid", "i2"}, {"width", 200}, {"height", 100}},
              video("v1"),
              goods("甲油胶", "http://127.0.0.1/goods/1", "12"),
              {{"type", "group"},
               {"title", "用到的工具"},
               {"meta_list",
                {goods("海绵", "http://127.0.0.1/goods/2", "3.5"), goods("刷子", "http://127.0.0.1/goods/3", ""),
                 goods("封层", "http://127.0.0.1/goods/4", "20")}}},
              video("v2"),
              {{"type", "poll"}}}}}},
          {"user_info",
           {{"user_id", 500}, {"user_nick", "花花老师"}, {"signature", "爱美甲"}, {"follow_type", followType}}}};
}

// User ids start at 600, so three likers are 600, 601 and 602. Starting from json::array() makes n
// = 0 an empty list and not null.
inline json likersJson(int n) {
  json list = json::array();
  for (int i = 0; i < n; ++i) list.push_back({{"user_id", 600 + i}, {"user_nick", "喜欢" + std::to_string(i)}});
  return list;
}

// n floors, each with one reply unless `replies` is false; `status` other than 0 marks them deleted.
inline json commentsJson(int n, int status = 0, bool replies = true) {
  // Floors take ids from 900 and replies from 990, which stay apart up to 90 floors; the 91st
  // would get 990 too. Positions count from 1, and each reply names its floor's author, 700 + i,
  // as the one answered.
  json list = json::array();
  for (int i = 0; i < n; ++i)
    list.push_back({{"comment_info",
                     {{"id", 900 + i},
                      {"position", i + 1},
                      {"comment_status", status},
                      {"comment_content", "好看" + std::to_string(i)},
                      {"children",
                       {{{"comment_info", {{"id", 990 + i}, {"comment_content", "谢谢"}}},
                         {"user_info", {{"user_id", 800}, {"user_nick", "回复者"}}},
                         {"discuss_user_info", {{"user_id", 700 + i}, {"user_nick", "评论者"}}}}}},
                      {"update_time", "2026-12-17 07:00:00"}}},
                    {"user_info", {{"user_id", 700 + i}, {"user_nick", "评论者" + std::to_string(i)}}}});
  // The key stays and holds an empty list, so a floor without replies still has the usual shape.
  if (!replies)
    for (auto& c : list) c["comment_info"]["children"] = json::array();
  return list;
}

// json::array keeps the outer list a list although it has one entry.
inline json recommendJson(const std::string& type = "slide") {
  return json::array({{{"title", "法式教程"},
                       {"banner_type", type},
                       {"jump_id", 99},
                       {"create_time", "2026-12-17 06:00:00"},
                       {"image_list", {{{"imageid", "r1"}, {"width", 100}, {"height", 100}}}}}});
}

// Returns the first argument of each matching call, in the order of the log, and passes over calls
// that had no arguments.
inline std::vector<std::string> eventsOf(const std::string& operation) {
  std::vector<std::string> out;
  for (const auto& call : SDKCallLog::shared().callsOf("MobClick"))
    if (call.operation == operation && !call.arguments.empty()) out.push_back(call.arguments.front());
  return out;
}

// Changes the status for the whole process, and nothing here puts it back.
inline void setOnline(bool online) {
  kit::Reachability::shared().setStatusForTests(online ? kit::Reachability::Status::ReachableViaWiFi
                                                       : kit::Reachability::Status::NotReachable);
}

// The tutorial page in a key window against the loopback service.
class TutorialPageTest : public lqtest::LoopbackScreenTest {
 protected:
  void TearDown() override {
    // Answers still on their way hold their page until they have run: let them run.
    lqtest::runUntil([] { return false; }, 0.3);
    lqtest::LoopbackScreenTest::TearDown();
  }
  // By default there are two likers and two comments; the recommendation is fixed. To vary a
  // single answer, register that path again after this call.
  void serve(const json& tutorial, const json& likers = likersJson(2), const json& comments = commentsJson(2)) {
    service.onJson("mapi/get_post_info", answer(tutorial));
    service.onJson("mapi/get_banners", answer(recommendJson()));
    service.onJson("mapi/common_like", answer(likers));
    service.onJson("mapi/get_comments", answer(comments));
  }
  // The id and the banner title are set before the page is shown, since showing it sends the first
  // request with that id. With std::nullopt nothing is sent at all.
  std::shared_ptr<VZDetailImageTextViewController> open(std::optional<std::string> id = "88",
                                                        std::optional<std::string> baseTitle = std::nullopt) {
    auto page = kit::make<VZDetailImageTextViewController>();
    page->initWithShowBackButton(true);
    page->setJumpId(std::move(id));
    page->setBaseTitle(std::move(baseTitle));
    show(page);
    return page;
  }
  // Opens the page and waits until its comments are laid out.
  std::shared_ptr<VZDetailImageTextViewController> openLoaded(std::optional<std::string> id = "88") {
    auto page = open(std::move(id));
    // A timeout is recorded but doesn't stop the test: the fatal ASSERT macros work only in
    // functions returning void, and this one returns the page.
    EXPECT_TRUE(lqtest::runUntil([&] { return commentsShown(*page); }, 10));
    return page;
  }
  // The table may not exist yet, so that is tested first. A height above zero is the sign that the
  // comments have been laid out, and so that the request chain has reached its end.
  static bool commentsShown(const VZDetailImageTextViewController& page) {
    return page.commentTableView() && page.commentTableView()->frame().size.height > 0;
  }
  // Writes to the shared model, so the login outlasts the test that made it.
  static void logIn(const std::string& userId) {
    GlobalDataModel::sharedInstance()->setUserId(userId);
    GlobalDataModel::sharedInstance()->setUserSession(std::string("s"));
  }
  // Gives an empty string without a window, the same as a test expects when no tip is up.
  std::string tipText() const { return window ? lqtest::hudText(*window, kTipViewTag) : ""; }
};

}  // namespace tuttest
