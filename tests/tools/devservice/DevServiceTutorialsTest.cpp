// A tutorial against the development service: read through the Home service's converter, liked,
// commented on, and read back.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "DevServiceFixture.h"
#include "post/comments/VZCommentInfoItem.h"
#include "post/comments/VZNewCommentItem.h"
#include "post/service/VZPostService.h"
#include "service/VZHomeService.h"
#include "service/VZImageTextItem.h"
#include "service/VZUserInfoItem.h"

namespace devtest {
namespace {

using DevServiceTutorials = DevServiceTest;

std::shared_ptr<VZImageTextItem> tutorial(const std::string& id) {
  auto home = kit::make<VZHomeService>();
  home->init();
  std::shared_ptr<VZImageTextItem> out;
  bool done = false;
  home->getHomeImageText(
      {{"post_id", id}}, [&](const std::string&, std::shared_ptr<VZImageTextItem> item) { out = item, done = true; },
      [&](const std::optional<kit::Error>&, const json&) { done = true; });
  EXPECT_TRUE(lqtest::runUntil([&] { return done; }, 10));
  return out;
}

TEST_F(DevServiceTutorials, ATutorialIsReadLikedAndCommentedOn) {
  auto item = tutorial("1002");
  ASSERT_TRUE(item);
  EXPECT_EQ(item->imageTextId, 1002);
  ASSERT_TRUE(item->title);
  EXPECT_NE(item->title->find("美甲教程"), std::string::npos);
  ASSERT_TRUE(item->detailArray);
  std::set<std::string> kinds;
  for (const auto& block : *item->detailArray) kinds.insert(block->type.value_or(""));
  EXPECT_EQ(kinds, (std::set<std::string>{"text", "image", "video", "url", "group"}));
  ASSERT_EQ(item->videoArray.size(), 1u);
  const auto& video = item->videoArray[0]->videoUrl;
  ASSERT_TRUE(video);
  EXPECT_EQ(video->rfind(server.baseUrl(), 0), 0u) << "an address of this service";
  EXPECT_EQ(video->substr(video->size() - 6), "sd.mp4");
  for (const auto& block : *item->detailArray)
    if (block->groupItem) {
      EXPECT_EQ(block->groupItem->groupListArray.size(), 3u) << "goods only";
    }
  ASSERT_TRUE(item->user_info && item->user_info->user_id);
  EXPECT_FALSE(item->isLiked);
  const int64_t likes = item->like_num.value_or(0);

  login();
  auto posts = kit::make<VZPostService>();
  posts->init();
  int done = 0, failed = 0;
  posts->sendPostLikeWithDictionary(
      {{"post_id", "1002"}, {"user_id", GlobalDataModel::sharedInstance()->userId().value_or("")}},
      [&](const std::string&, const json&) { ++done; },
      [&](const std::optional<kit::Error>&, const json&) { ++failed; });
  posts->sendPostReplayWithDictionary(
      {{"comment_content", "学会了"},
       {"comment_type", "1"},
       {"post_id", "1002"},
       {"comment_source", "3"},
       {"discuss_comment_id", "0"}},
      [&](const std::string&, const json&) { ++done; },
      [&](const std::optional<kit::Error>&, const json&) { ++failed; });
  ASSERT_TRUE(lqtest::runUntil([&] { return done + failed == 2; }, 10));
  EXPECT_EQ(failed, 0);

  auto again = tutorial("1002");
  ASSERT_TRUE(again);
  EXPECT_TRUE(again->isLiked);
  EXPECT_EQ(again->like_num, likes + 1);
  VZPostService::CommentList comments;
  bool read = false;
  posts->sendGetPostCommentListWithDictionary(
      {{"post_id", "1002"}, {"is_new", "1"}}, false,
      [&](const std::string&, const VZPostService::CommentList& list) { comments = list, read = true; },
      [&](const std::optional<kit::Error>&, const json&) { read = true; });
  ASSERT_TRUE(lqtest::runUntil([&] { return read; }, 10));
  ASSERT_FALSE(comments.empty());
  EXPECT_EQ(comments.front()->comment_info->comment_content, "学会了") << "the newest first";
}

}  // namespace
}  // namespace devtest
