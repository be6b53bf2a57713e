// A tutorial against the development service: read through the Home service's converter, liked,
// commented on, and read back; its video downloaded and played.
#include <gtest/gtest.h>
#include <httplib.h>

#include <nlohmann/json.hpp>
#include <opencv2/videoio.hpp>

#include "DevServiceFixture.h"
#include "kit/stores/FileSystem.h"
#include "kit/stores/Sandbox.h"
#include "post/service/VZPostService.h"
#include "service/VZHomeService.h"
#include "service/records/VZCommentInfoItem.h"
#include "service/records/VZImageTextItem.h"
#include "service/records/VZNewCommentItem.h"
#include "service/records/VZUserInfoItem.h"

namespace devtest {
namespace {

using DevServiceTutorials = DevServiceTest;

// Each call makes its own service and waits for the answer, so the asynchronous read looks like a
// plain function. The result is null when the request fails, and callers assert on it before use.
std::shared_ptr<VZImageTextItem> tutorial(const std::string& id) {
  auto home = kit::make<VZHomeService>();
  home->init();
  std::shared_ptr<VZImageTextItem> out;
  bool done = false;
  home->getHomeImageText(
      {{"post_id", id}}, [&](const std::string&, std::shared_ptr<VZImageTextItem> item) { out = item, done = true; },
      [&](const std::optional<kit::Error>&, const json&) { done = true; });
  // EXPECT rather than ASSERT, because a fatal assertion can't be used in a function that returns
  // a value.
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
  // The set folds repeated kinds into one, and a block without a type would add "" and break the
  // match.
  EXPECT_EQ(kinds, (std::set<std::string>{"text", "image", "video", "url", "group"}));
  ASSERT_EQ(item->videoArray.size(), 1u);
  const auto& video = item->videoArray[0]->videoUrl;
  ASSERT_TRUE(video);
  // rfind with position 0 can match only at the very start, so this is a prefix test.
  EXPECT_EQ(video->rfind(server.baseUrl(), 0), 0u) << "an address of this service";
  EXPECT_EQ(video->substr(video->size() - 6), "sd.mp4");
  for (const auto& block : *item->detailArray)
    if (block->groupItem) {
      EXPECT_EQ(block->groupItem->groupListArray.size(), 3u) << "goods only";
    }
  ASSERT_TRUE(item->user_info && item->user_info->user_id);
  EXPECT_FALSE(item->isLiked);
  // Taken before the like is sent, as the base for the later comparison; a missing count is taken
  // as 0.
  const int64_t likes = item->like_num.value_or(0);

  // Signing in comes after the first read, which therefore shows the tutorial to a signed-out
  // user, and before the like, which takes its user_id from the session.
  login();
  auto posts = kit::make<VZPostService>();
  posts->init();
  // Both requests are in flight together and may finish in either order. The wait ends once two
  // answers of either sort are in, so a refusal shows up as failed == 1 rather than as a timeout.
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
  // A missing count fails here, since an empty optional never equals a number.
  EXPECT_EQ(again->like_num, likes + 1);
  VZPostService::CommentList comments;
  bool read = false;
  posts->sendGetPostCommentListWithDictionary(
      {{"post_id", "1002"}, {"is_new", "1"}}, false,
      [&](const std::string&, const VZPostService::CommentList& list) { comments = list, read = true; },
      [&](const std::optional<kit::Error>&, const json&) { read = true; });
  ASSERT_TRUE(lqtest::runUntil([&] { return read; }, 10));
  // A failed read also ends the wait and leaves the list empty, so this catches it and guards
  // front() below.
  ASSERT_FALSE(comments.empty());
  EXPECT_EQ(comments.front()->comment_info->comment_content, "学会了") << "the newest first";
}

TEST_F(DevServiceTutorials, ATutorialsVideoIsServedAsAPlayableDownload) {
  auto item = tutorial("1001");
  ASSERT_TRUE(item);
  ASSERT_FALSE(item->videoArray.empty());
  const std::string address = item->videoArray[0]->videoUrl.value_or("");
  ASSERT_EQ(address.rfind(server.baseUrl(), 0), 0u) << address;
  // The base address ends in a slash, which substr removes with the rest, so it is put back:
  // "tutorials/a.mp4" becomes "/tutorials/a.mp4".
  const std::string path = "/" + address.substr(server.baseUrl().size());

  httplib::Client client("127.0.0.1", server.port());
  auto first = client.Get(path.c_str());
  ASSERT_TRUE(first);
  ASSERT_EQ(first->status, 200) << first->body;
  EXPECT_EQ(first->get_header_value("Content-Type"), "video/mp4");
  auto again = client.Get(path.c_str());
  ASSERT_TRUE(again);
  EXPECT_EQ(again->body, first->body) << "made once, then kept";

  // What a player reads: frames of the sample's size.
  const std::string file = kit::fs::join(kit::Sandbox::tmp(), "downloaded.mp4");
  // VideoCapture opens the video by file name, so the body goes to disk first.
  ASSERT_TRUE(kit::fs::writeFileAtomic(file, first->body));
  cv::VideoCapture video(file, cv::CAP_FFMPEG);
  ASSERT_TRUE(video.isOpened());
  cv::Mat frame;
  int frames = 0;
  // The limit ends the loop even if the decoder keeps delivering frames.
  while (video.read(frame) && frames < 1000) {
    EXPECT_EQ(frame.cols, 320);
    EXPECT_EQ(frame.rows, 240);
    ++frames;
  }
  // Without this, a file that opens but yields no frames would pass, as the size checks would
  // never run.
  EXPECT_GT(frames, 10);

  // A post without a tutorial's video has none.
  auto missing = client.Get("/tutorials/video/1_sd.mp4");
  // A result without a response is a connection failure, told apart here from the expected 404.
  ASSERT_TRUE(missing);
  EXPECT_EQ(missing->status, 404);
}

}  // namespace
}  // namespace devtest
