// The albums against the development service, through the album service.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <set>

#include "DevServiceFixture.h"
#include "album/VZAlbumService.h"
#include "album/VZSingleAlbumItem.h"
#include "service/records/VZPostDetailItem.h"
#include "service/records/VZSingleCollectItem.h"
#include "service/records/VZUserInfoItem.h"
#include "service/users/VZUserService.h"

namespace devtest {
namespace {

// Each helper makes its own service object and waits in runUntil for its answer, so the requests
// of a test run one after another. run() carries out a change and reports which callback answered,
// while posts() and albumsOf() read lists back through separate requests. The tests therefore
// judge a change by what the service later returns, not only by the answer to the change itself.
class DevServiceAlbums : public DevServiceTest {
 protected:
  // Runs one album request and waits for its answer; true on success.
  bool run(const std::function<bool(VZAlbumService&, VZBaseNetService::Success, VZBaseNetService::Failure)>& op,
           json* answer = nullptr) {
    auto service = kit::make<VZAlbumService>();
    service->init();
    // Both callbacks raise done but only the success one sets succeeded, so a refusal ends the
    // wait too and returns false, with the service's response still copied to answer.
    int done = 0;
    bool succeeded = false;
    const bool sent = op(
        *service,
        [&](const std::string&, const json& r) {
          ++done, succeeded = true;
          if (answer) *answer = r;
        },
        [&](const std::optional<kit::Error>&, const json& r) {
          ++done;
          if (answer) *answer = r;
        });
    // EXPECT rather than ASSERT, because the fatal gtest macros return without a value and do not
    // compile in a function that returns bool.
    EXPECT_TRUE(sent);
    EXPECT_TRUE(lqtest::runUntil([&] { return done > 0; }, 10));
    return succeeded;
  }
  VZAlbumService::PostList posts(const std::string& album) {
    auto service = kit::make<VZAlbumService>();
    service->init();
    // Stays empty when the request is refused, so a caller cannot tell a refusal from an album
    // without posts.
    VZAlbumService::PostList out;
    bool done = false;
    service->getAlbumItmeList(
        {{"collect_id", album}}, false,
        [&](const std::string&, const VZAlbumService::PostList& p) { out = p, done = true; },
        [&](const std::optional<kit::Error>&, const json&) { done = true; });
    EXPECT_TRUE(lqtest::runUntil([&] { return done; }, 10));
    return out;
  }
  std::vector<std::string> metaOf(const VZAlbumService::PostList& list) {
    std::vector<std::string> out;
    // Type post with id 4 becomes "post_4", the same form that meta_list takes. The order of the
    // list is kept, so comparing the result checks the order as well.
    for (const auto& p : list) out.push_back(*p->post_type + "_" + std::to_string(*p->post_id));
    return out;
  }
  VZUserService::CollectList albumsOf(const std::string& user) {
    auto service = kit::make<VZUserService>();
    service->init();
    VZUserService::CollectList out;
    // As in posts(), a failure also ends the wait and leaves the list empty.
    bool done = false;
    service->sendUserCollectList(
        {{"host_id", user}}, [&](const std::string&, const VZUserService::CollectList& a) { out = a, done = true; },
        [&](const std::optional<kit::Error>&, const json&) { done = true; });
    EXPECT_TRUE(lqtest::runUntil([&] { return done; }, 10));
    return out;
  }
};

// Create an album, add a post, a picture set and a tutorial, move one into a second album, remove
// another, and find it all as it was after the service restarts.
TEST_F(DevServiceAlbums, AnAlbumIsMadeFilledMovedAndReadBackAfterARestart) {
  const json me = login();
  const std::string user = lq::convert::describe(me["user_id"]);
  json answer;
  // The new album's id is known only from the answer, under content.id, and every later request on
  // that album needs it.
  ASSERT_TRUE(run([](auto& s, auto ok, auto no) { return s.getCreateAlbum({{"title", "周末"}}, ok, no); }, &answer));
  const std::string first = lq::convert::describe(answer["content"]["id"]);
  ASSERT_TRUE(run(
      [](auto& s, auto ok, auto no) {
        return s.getCreateAlbum({{"title", "备选"}, {"detail", "再看看"}}, ok, no);
      },
      &answer));
  // This album is created after the first one, which is why it is expected at index 0 when the
  // list is read back.
  const std::string second = lq::convert::describe(answer["content"]["id"]);

  // Three kinds of content go in with one request, as a comma-separated list of type and id.
  ASSERT_TRUE(run([&](auto& s, auto ok, auto no) {
    return s.getAddAlbumContent({{"t_collect_id", first}, {"type", 0}, {"meta_list", "post_4,plot_1,slide_1002"}}, ok,
                                no);
  }));
  EXPECT_EQ(metaOf(posts(first)), (std::vector<std::string>{"post_4", "plot_1", "slide_1002"}));
  // With s_collect_id given as well, the same request moves: plot_1 leaves the first album and
  // appears in the second.
  ASSERT_TRUE(run([&](auto& s, auto ok, auto no) {
    return s.getAddAlbumContent(
        {{"s_collect_id", first}, {"t_collect_id", second}, {"meta_list", "plot_1"}, {"type", 0}}, ok, no);
  }));
  // Of post_4, plot_1 and slide_1002 only slide_1002 now remains in the first album, since plot_1
  // has been moved and post_4 is removed here.
  ASSERT_TRUE(run([&](auto& s, auto ok, auto no) {
    return s.getAlbumItemDelete({{"collect_id", first}, {"meta_list", "post_4"}}, ok, no);
  }));
  ASSERT_TRUE(run([&](auto& s, auto ok, auto no) {
    return s.getUpdateCollectInfo({{"title", "周末做"}, {"detail", ""}, {"collect_id", first}}, ok, no);
  }));

  // The lists below are fetched after the restart, so they show what the service kept. No new
  // login is made; the reads name the album or the user in their parameters.
  ASSERT_TRUE(restart());
  EXPECT_EQ(metaOf(posts(first)), (std::vector<std::string>{"slide_1002"}));
  EXPECT_EQ(metaOf(posts(second)), (std::vector<std::string>{"plot_1"}));
  const auto mine = albumsOf(user);
  // At least two, because the account may own other albums. It is fatal since the next lines index
  // the first two entries.
  ASSERT_GE(mine.size(), 2u);
  EXPECT_EQ(mine[0]->collect_title, "备选") << "newest first";
  EXPECT_EQ(mine[0]->collect_detail, "再看看");
  EXPECT_EQ(mine[1]->collect_title, "周末做");
  EXPECT_EQ(mine[1]->collect_detail, "");
  // One picture, matching the single slide left in the album.
  EXPECT_EQ(mine[1]->front_image.size(), 1u);

  auto service = kit::make<VZAlbumService>();
  service->init();
  // Passing no failure callback means that a refusal leaves this null and shows up as a failed
  // wait.
  std::shared_ptr<VZSingleAlbumItem> one;
  service->sendGetCollectUserInfo(
      {{"collect_id", first}}, [&](const std::string&, const std::shared_ptr<VZSingleAlbumItem>& a) { one = a; },
      nullptr);
  ASSERT_TRUE(lqtest::runUntil([&] { return one != nullptr; }, 10));
  EXPECT_EQ(one->collectTitle, "周末做");
  ASSERT_TRUE(one->userInfo);
  // A missing id compares as "0" and fails the check instead of reading an empty optional.
  EXPECT_EQ(std::to_string(one->userInfo->user_id.value_or(0)), user);
}

// Albums change only for their owner, and only with posts that exist; the sample account's seeded
// album holds posts of each kind.
TEST_F(DevServiceAlbums, OnlyTheOwnerChangesAnAlbumAndTheSeedHoldsEveryKind) {
  login();
  // describe() takes JSON, so the id is wrapped first; without a stored id the text is empty.
  const auto mine = albumsOf(lq::convert::describe(json(GlobalDataModel::sharedInstance()->userId().value_or(""))));
  std::string mixed;
  // The seeded album is looked up by its title, so the test does not depend on its id.
  for (const auto& a : mine)
    if (a->collect_title == "教程和美图") mixed = std::to_string(*a->collectId);
  ASSERT_FALSE(mixed.empty());
  std::set<std::string> kinds;
  // The set drops repeats: however many posts the album has, it must show exactly these three
  // types.
  for (const auto& p : posts(mixed)) kinds.insert(p->post_type.value_or(""));
  EXPECT_EQ(kinds, (std::set<std::string>{"post", "plot", "slide"}));

  // User 2 is not the account logged in here: the albums can be listed, but the changes below must
  // be refused.
  const auto others = albumsOf("2");
  ASSERT_FALSE(others.empty());
  const std::string theirs = std::to_string(*others[0]->collectId);
  json answer;
  EXPECT_FALSE(run(
      [&](auto& s, auto ok, auto no) {
        return s.getAlbumItemDelete({{"collect_id", theirs}, {"meta_list", "post_4"}}, ok, no);
      },
      &answer));
  EXPECT_FALSE(run([&](auto& s, auto ok, auto no) { return s.getDeleteAlbum({{"collect_id", theirs}}, ok, no); }));
  // The album is the user's own this time, so the refusal is due to the post that does not exist.
  EXPECT_FALSE(run([&](auto& s, auto ok, auto no) {
    return s.getAddAlbumContent({{"t_collect_id", mixed}, {"type", 0}, {"meta_list", "post_999999"}}, ok, no);
  }));
  // One entry that is not accepted refuses the request, although post_4 beside it is a valid one.
  EXPECT_FALSE(run([&](auto& s, auto ok, auto no) {
    return s.getAddAlbumContent({{"t_collect_id", mixed}, {"type", 0}, {"meta_list", "video_1001,post_4"}}, ok, no);
  }));
  // The same number as before shows that the refused deletion removed no album.
  EXPECT_EQ(albumsOf("2").size(), others.size());
}

}  // namespace
}  // namespace devtest
