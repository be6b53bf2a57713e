/*
 * Gives post tests their service answers and the fixtures that show screens against a loopback
 * service. The JSON builders make the content, answer() wraps it in the reply envelope, and
 * PagerTest::serve() registers a post with its likers and comments. PagerTest::open() then builds
 * the pager and shows it, so serve() belongs before open(), and loaded() tells when the current
 * page has its comments laid out.
 */
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <nlohmann/json.hpp>
#include <string>

#include "foundation/views/UIViewController+HUD.h"
#include "kit/controls/Label.h"
#include "kit/graphics/Image.h"
#include "kit/screens/NavigationController.h"
#include "kit/views/Window.h"
#include "post/detail/VZContentViewController.h"
#include "post/detail/VZNewDetailVC.h"
#include "service/records/VZPostDetailItem.h"
#include "service/session/GlobalDataModel.h"
#include "support/LoopbackScreen.h"

namespace posttest {

using nlohmann::json;

// The code is the string "1", not a number, and the result is the serialized text of the whole
// reply.
inline std::string answer(const json& content) {
  return json{{"code", "1"}, {"msg", ""}, {"content", content}}.dump();
}

// A "plot" post with two 1080 × 1440 pictures, two tags, a shop and a price.
inline json plotPost(int64_t id = 7) {
  // The JSON library turns a braced list into an object when each entry is a pair that starts with
  // a string. So tagline becomes an object with the tag names as keys, while slide, whose entries
  // are objects, stays an array.
  return {
      {"post_id", id},
      {"post_type", "plot"},
      {"post_content",
       {{"title", "秋冬法式美甲分享"},
        {"slide",
         {{{"file_id", "p1"}, {"width", 1080}, {"height", 1440}},
          {{"file_id", "p2"}, {"width", 1080}, {"height", 1440}}}}}},
      {"tagline", {{"法式", 1}, {"红色", 2}}},
      {"store_info", {{"id", 5}, {"store_name", "小美美甲"}}},
      {"price", 68},
      {"like_num", 3},
      {"comment_num", 11},
      {"isLiked", 0},
      {"create_time", "2026-12-17 08:00:00"},
      {"user_info", {{"user_id", 500}, {"user_nick", "花花的美甲小屋"}, {"follow_type", 1}, {"signature", "爱美甲"}}}};
}

// Liker ids start at 600 and commenter ids at 700, away from the author's 500, so the groups stay
// distinct for up to 100 likers.
inline json likersJson(int n) {
  json list = json::array();
  for (int i = 0; i < n; ++i)
    list.push_back(
        {{"user_id", 600 + i}, {"user_nick", "喜欢的人" + std::to_string(i)}, {"fans_num", i}, {"user_type", 1}});
  return list;
}

// n floors; a status other than 0 marks a deleted floor.
inline json commentsJson(int n, int status = 0) {
  // Positions count from 1 but ids and texts from 0: the first floor has id 900, position 1 and
  // the text 好看0.
  json list = json::array();
  for (int i = 0; i < n; ++i)
    list.push_back({{"comment_info",
                     {{"id", 900 + i},
                      {"position", i + 1},
                      {"comment_status", status},
                      {"comment_content", "好看" + std::to_string(i)},
                      {"update_time", "2026-12-17 07:00:00"}}},
                    {"user_info", {{"user_id", 700 + i}, {"user_nick", "评论者" + std::to_string(i)}}}});
  return list;
}

// Both images hold the same pixels (or both are missing).
inline bool samePicture(const kit::ImagePtr& a, const kit::ImagePtr& b) {
  // With one image missing the result is false; only two missing images count as the same.
  if (!a || !b) return !a && !b;
  // Compares the encoded PNG bytes, so a difference in size shows up as well as one in colour.
  return kit::pngRepresentation(*a) == kit::pngRepresentation(*b);
}

// The loopback service as every base and a key window to show a screen in.
class PostScreenTest : public lqtest::LoopbackScreenTest {
 protected:
  // Writes to the shared model, so the login outlasts this call and is seen by whatever reads the
  // model afterwards.
  static void logIn(const std::string& userId) {
    GlobalDataModel::sharedInstance()->setUserId(userId);
    GlobalDataModel::sharedInstance()->setUserSession(std::string("s"));
  }

  // The text of the tip on screen, or "".
  std::string tipText() const {
    // Copes with no window, no tip and no label, so it can be called before a screen is shown.
    auto tip = window ? window->viewWithTag(kTipViewTag) : nullptr;
    auto label = tip ? std::dynamic_pointer_cast<kit::Label>(tip->viewWithTag(kHUDLabelTag)) : nullptr;
    return label ? label->text() : "";
  }
};

// The pager over a list of (post id, type), opened at an index.
class PagerTest : public PostScreenTest {
 protected:
  std::shared_ptr<VZContentViewController> open(std::vector<std::pair<int64_t, std::string>> posts, uint64_t index) {
    std::vector<std::shared_ptr<VZPostDetailItem>> list;
    for (const auto& [id, type] : posts) {
      auto entry = kit::make<VZPostDetailItem>();
      entry->post_id = id;
      entry->post_type = type;
      list.push_back(entry);
    }
    auto pager = kit::make<VZContentViewController>();
    pager->initWithShowBackButton(true);
    // The index counts from zero into `posts`. It and the list are both in place before show()
    // puts the pager on screen.
    pager->setCurrentIndex(index);
    pager->setDataArray(list);
    show(pager);
    return pager;
  }
  void serve(const json& post, int likers, int comments) {
    // Answers are registered by path alone, without a post id, so pages for different posts in one
    // pager are served the same content.
    service.onJson("mapi/get_post_info", answer(post));
    service.onJson("mapi/common_like", answer(likersJson(likers)));
    service.onJson("mapi/get_comments", answer(commentsJson(comments)));
  }
  static bool loaded(const VZContentViewController& pager) {
    // The index is not range-checked, so the pager must already have its page array. The entry
    // itself may still be null, which counts as not loaded.
    auto page = pager.viewControllerArray()[static_cast<size_t>(pager.lastIndex())];
    return page && page->postCommentView() && page->postCommentView()->frame().size.height > 0;
  }
};

}  // namespace posttest
