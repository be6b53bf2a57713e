/*
 * Builds the service answers, records and gestures that the album tests share, and a base fixture
 * that signs in and sets the network state. Album and entry JSON goes through answer() into the
 * loopback service, while post() and record() make objects to hand straight to a page or cell.
 * Sign-in and reachability live in process-wide objects, so AlbumScreenTest::SetUp sets them again
 * before each test. After an action, settle() lets the screen come to rest, and tipText(),
 * choose() and shownForm() then find what appeared on the windows.
 */
#pragma once

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <memory>
#include <string>
#include <vector>

#include "foundation/views/UIViewController+HUD.h"
#include "kit/controls/Alert.h"
#include "kit/controls/Label.h"
#include "kit/system/Reachability.h"
#include "kit/views/Window.h"
#include "service/records/VZPostDetailItem.h"
#include "service/records/VZSingleCollectItem.h"
#include "service/session/GlobalDataModel.h"
#include "support/LoopbackScreen.h"

namespace albumtest {

using nlohmann::json;

// The payload goes under "content" beside the code "1", and the whole is returned as text ready
// for onJson. An empty array is a valid payload and stands for an empty list.
inline std::string answer(const json& content) {
  return json{{"code", "1"}, {"msg", ""}, {"content", content}}.dump();
}
// There is no "content" here, and the text is given under both "msg" and "message", so a reader of
// either key finds it.
inline std::string refusal(const std::string& message = "服务繁忙") {
  return json{{"code", "9505"}, {"msg", message}, {"message", message}}.dump();
}

// An album as "mapi/show_collects" answers it.
inline json album(int64_t id, const std::string& title, int covers = 1, const std::string& detail = "") {
  // Cover names carry the album's id: album 4 with two covers gives "c4_0" and "c4_1". Starting
  // from json::array() keeps the field an empty list, not null, when covers is 0.
  json front = json::array();
  for (int i = 0; i < covers; ++i) front.push_back("c" + std::to_string(id) + "_" + std::to_string(i));
  return {{"id", id},      {"collect_title", title}, {"collect_detail", detail}, {"front_image", front},
          {"fans_num", 3}, {"follow_type", 0},       {"publish", "publish"}};
}

// A content entry of "mapi/get_collect_list".
inline json entry(int64_t id, const std::string& type = "post", int64_t author = 1024) {
  // The id runs through the visible text and the image name, so entry 3 reads "秀3" with image "p3"
  // and a test can tell from a drawn text which entry it sees.
  return {{"create_time", "2026-12-01 10:00:00"},
          {"meta_info",
           {{"post_id", id},
            {"post_type", type},
            {"user_id", author},
            {"post_content", "秀" + std::to_string(id)},
            {"like_num", 2},
            {"image_id", "p" + std::to_string(id)},
            {"image_info", {{"imageid", "p" + std::to_string(id)}, {"width", 600}, {"height", 800}}},
            {"user_info", {{"user_id", author}, {"user_nick", "作者" + std::to_string(author)}}}}}};
}

inline std::shared_ptr<VZPostDetailItem> post(int64_t id, const std::string& type) {
  auto p = kit::make<VZPostDetailItem>();
  p->post_id = id;
  p->post_type = type;
  return p;
}

inline std::shared_ptr<VZSingleCollectItem> record(int64_t id, const std::string& title, const std::string& detail = "",
                                                   int covers = 0) {
  auto a = kit::make<VZSingleCollectItem>();
  a->collectId = id;
  a->collect_title = title;
  // An empty detail leaves the record's field untouched instead of assigning an empty text to it.
  if (!detail.empty()) a->collect_detail = detail;
  for (int i = 0; i < covers; ++i) a->front_image.push_back("c" + std::to_string(i));
  return a;
}

// A screen of the albums against the loopback service, signed in as user 501 on a reachable
// network.
class AlbumScreenTest : public lqtest::LoopbackScreenTest {
 protected:
  void SetUp() override {
    LoopbackScreenTest::SetUp();
    // The status outlives a test, so one that called offline() would leave the next without a
    // network if it were not set here.
    kit::Reachability::shared().setStatusForTests(kit::Reachability::Status::ReachableViaWiFi);
    logIn();
  }
  static void logIn(const std::string& id = "501") {
    GlobalDataModel::sharedInstance()->setUserId(id);
    GlobalDataModel::sharedInstance()->setUserSession(std::string("s"));
  }
  static void offline() { kit::Reachability::shared().setStatusForTests(kit::Reachability::Status::NotReachable); }
  // Lets transitions and animations run their course.
  static void settle(double seconds = 1) {
    // The short run lets work already queued start before the clock jumps, so that animations
    // begun by it are also carried forward.
    lqtest::runUntil([] { return false; }, 0.05);
    lqtest::clock().advance(seconds);
  }
  std::string tipText() const {
    // A tip may hang on any window, so all are searched and the first non-empty text wins. An
    // empty result means that no tip with a text is showing.
    for (const auto& w : kit::Window::windows()) {
      auto tip = w->viewWithTag(kTipViewTag);
      auto label = tip ? std::dynamic_pointer_cast<kit::Label>(tip->viewWithTag(kHUDLabelTag)) : nullptr;
      if (label && !label->text().empty()) return label->text();
    }
    return "";
  }
  // Taps the alert's button of that title.
  static bool choose(const std::string& title) {
    // Only the topmost alert is looked at. False means no alert or no button of that title, so
    // callers assert on the result.
    auto alert = kit::Alert::top();
    if (!alert) return false;
    for (long i = 0; i < alert->numberOfButtons(); ++i)
      if (alert->buttonTitleAtIndex(i) == title) {
        alert->clickButtonAtIndex(i);
        return true;
      }
    return false;
  }
};

}  // namespace albumtest

#include "album/VZCustomAlbumeAlterView.h"
#include "lq/views/WaterfallGridView.h"
#include "ui/feed/VZFeedView.h"

namespace albumtest {

// A tap on the list's item at `index`, as the list hands it on.
inline void tapItem(const std::shared_ptr<VZFeedList>& list, int64_t index) {
  auto feed = std::dynamic_pointer_cast<VZFeedView>(list);
  // A failed ASSERT leaves this helper only; the calling test runs on with the failure recorded.
  ASSERT_TRUE(feed);
  auto grid = feed->collectionView();
  // Cells come into being during layout, so the lookup below would miss them on a list not yet
  // laid out.
  grid->layoutIfNeeded();
  // A cell off the screen is not made: the list reads only the index then.
  std::shared_ptr<lq::WaterfallGridCell> cell = grid->cellAtIndexForTests(index);
  if (!cell) {
    cell = kit::make<lq::WaterfallGridCell>();
    cell->initWithFrame({});
  }
  feed->didSelectCell(*grid, *cell, index);
}

// The album form showing on the key window, if any.
inline std::shared_ptr<VZCustomAlbumeAlterView> shownForm() {
  auto window = kit::Window::keyWindow();
  if (!window) return nullptr;
  // Only direct subviews of the key window are searched, and the first form found is returned, so
  // a test closes one form before it looks for the next.
  for (const auto& v : window->subviews())
    if (auto form = std::dynamic_pointer_cast<VZCustomAlbumeAlterView>(v)) return form;
  return nullptr;
}

}  // namespace albumtest
