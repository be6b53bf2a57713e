// The album records' conversions, the meta list and the album service's requests.
#include "AlbumFixture.h"
#include "album/VZAlbumService.h"
#include "album/VZSingleAlbumItem.h"
#include "service/records/VZImageItem.h"
#include "service/records/VZUserInfoItem.h"
#include "service/users/VZUserService.h"

namespace albumtest {
namespace {

TEST(AlbumRecords, AnAlbumListKeepsItsOrderAndLeavesTimesUnset) {
  // The second album has no covers. The third has null fields and no id, to show that such an
  // entry is kept in the list with its values unset.
  json content =
      json::array({album(7, "春"), album(3, "夏", 0), {{"collect_title", nullptr}, {"front_image", nullptr}}});
  // Only the first entry gets times. The list conversion has to ignore them, while the full
  // conversion further down reads them from the same content.
  content[0]["create_time"] = "2026-01-01";
  content[0]["update_time"] = "2026-01-02";
  const auto list = VZUserService::convertToCollectListInfo(content);
  ASSERT_EQ(list.size(), 3u);
  EXPECT_EQ(list[0]->collectId, 7);
  EXPECT_EQ(list[0]->collect_title, "春");
  EXPECT_EQ(list[0]->front_image, (std::vector<std::string>{"c7_0"}));
  EXPECT_EQ(list[0]->publish, "publish");
  EXPECT_FALSE(list[0]->create_time) << "an album list entry never has times";
  EXPECT_FALSE(list[0]->update_time);
  EXPECT_EQ(list[1]->collectId, 3);
  EXPECT_TRUE(list[1]->front_image.empty());
  EXPECT_FALSE(list[2]->collectId) << "no id: no operation can name it";
  EXPECT_FALSE(list[2]->collect_title);

  // The same content goes through the second converter, which keeps the times and covers but has
  // no owner to fill in here.
  const auto full = VZAlbumService::converToAlbumItem(content);
  ASSERT_EQ(full.size(), 3u);
  EXPECT_EQ(full[0]->createTime, "2026-01-01");
  EXPECT_EQ(full[0]->updateTime, "2026-01-02");
  EXPECT_EQ(full[0]->frontImageArray.size(), 1u);
  EXPECT_FALSE(full[0]->userInfo);
}

TEST(AlbumRecords, OneAlbumCarriesItsOwnerWithNullsCleared) {
  // Two covers are supplied on purpose, so that the empty cover list below is the converter's
  // doing and not a lack of input.
  json a = album(9, "秋", 2, "描述");
  a["host_info"] = {
      {"user_id", 501}, {"user_name", "lq501"}, {"user_nick", nullptr}, {"user_image", "u501"}, {"signature", nullptr}};
  const auto item = VZAlbumService::converToUserAlbumItem(a);
  ASSERT_TRUE(item && item->userInfo);
  EXPECT_EQ(item->collectTitle, "秋");
  EXPECT_EQ(item->collectDetail, "描述");
  EXPECT_TRUE(item->frontImageArray.empty()) << "the one-album answer fills no covers";
  EXPECT_EQ(item->userInfo->user_id, 501);
  EXPECT_FALSE(item->userInfo->user_nick());
  EXPECT_FALSE(item->userInfo->signature);
  // An array in place of an object gives no item, so a caller has to check the result before using
  // it.
  EXPECT_FALSE(VZAlbumService::converToUserAlbumItem(json::array()));
}

TEST(AlbumRecords, ContentEntriesNeedAPostAndMoreThanOneKey) {
  // The thin entry has a post id but nothing else in its meta_info, and one key is not enough. The
  // next one has the other keys but lacks the id.
  json thin = {{"create_time", "t"}, {"meta_info", {{"post_id", 5}}}};
  json noId = entry(6);
  noId["meta_info"].erase("post_id");
  // Of these five entries only the first and last survive. The thin one, the one without an id and
  // the one with an empty meta_info are dropped.
  json content = json::array({entry(1, "slide"), thin, noId, {{"meta_info", json::object()}}, entry(2, "plot")});
  // The flag is accepted as text, number or boolean. The null row stands for an entry whose flag
  // is not set at all.
  const struct {
    json value;
    bool share;
  } shares[] = {{"1", true}, {1, true}, {true, true}, {0, false}, {"0", false}, {nullptr, false}};
  for (size_t i = 0; i < std::size(shares); ++i) content.push_back(entry(100 + static_cast<int64_t>(i)));
  for (size_t i = 0; i < std::size(shares); ++i) {
    if (shares[i].value.is_null()) continue;
    // The share entries begin at position 5 in the content, after the five above. In the result
    // they begin at 2, because three of those were dropped.
    content[5 + i]["meta_info"]["is_share_order"] = shares[i].value;
  }
  const auto posts = VZAlbumService::convertToCollectListItem(content);
  ASSERT_EQ(posts.size(), 2u + std::size(shares));
  EXPECT_EQ(posts[0]->post_id, 1);
  EXPECT_EQ(posts[0]->post_type, "slide");
  EXPECT_EQ(posts[0]->create_time(), "2026-12-01 10:00:00");
  ASSERT_TRUE(posts[0]->user && posts[0]->image_info);
  EXPECT_EQ(posts[0]->user->user_nick(), "作者1024");
  EXPECT_EQ(posts[0]->image_info->height, 800);
  EXPECT_EQ(posts[0]->post_image, "p1");
  EXPECT_EQ(posts[1]->post_id, 2);
  for (size_t i = 0; i < std::size(shares); ++i)
    EXPECT_EQ(posts[2 + i]->is_share_order, shares[i].share) << shares[i].value.dump();
  // When every entry is dropped the result is an empty list.
  EXPECT_TRUE(VZAlbumService::convertToCollectListItem(json::array({thin, thin})).empty());
}

TEST(AlbumRecords, TheMetaListNamesTheFourKindsInOrder) {
  // A video is skipped wherever it stands and leaves no stray comma: post 1, video 9, slide 2
  // begins post_1,slide_2. A video alone gives the same empty text as no posts.
  const struct {
    std::vector<std::pair<int64_t, std::string>> posts;
    std::string text;
  } rows[] = {
      {{{1, "post"}, {2, "slide"}, {3, "plot"}, {4, "topic"}}, "post_1,slide_2,plot_3,topic_4"},
      {{{1, "post"}, {9, "video"}, {2, "slide"}, {3, "plot"}, {4, "topic"}}, "post_1,slide_2,plot_3,topic_4"},
      {{{12, "post"}}, "post_12"},
      {{{7, "slide"}, {12, "post"}}, "slide_7,post_12"},
      {{{9, "video"}}, ""},
      {{}, ""},
  };
  for (const auto& row : rows) {
    VZAlbumService::PostList posts;
    for (const auto& [id, type] : row.posts) posts.push_back(post(id, type));
    EXPECT_EQ(VZAlbumService::metaList(posts), row.text) << row.text;
  }
}

// Calls the service object directly, without a page. service_ is the object under test, while
// service, from the base fixture, is the loopback that answers it.
class AlbumRequests : public AlbumScreenTest {
 protected:
  // Creation and init are separate steps, so a small function runs both before the member is used.
  std::shared_ptr<VZAlbumService> service_ = [] {
    auto s = kit::make<VZAlbumService>();
    s->init();
    return s;
  }();
  int successes = 0, failures = 0;
  // These callbacks count into the fixture's members, so a test can wait for an answer by watching
  // a number.
  VZBaseNetService::Success ok() {
    return [this](const std::string&, const json&) { ++successes; };
  }
  VZBaseNetService::Failure no() {
    return [this](const std::optional<kit::Error>&, const json&) { ++failures; };
  }
  // Waits for at least one request to the path. If none came, the expectation fails and an empty
  // request is returned, so the caller's field checks fail too instead of reading past the end.
  lqtest::LoopbackService::Request last(const std::string& path) {
    EXPECT_TRUE(waitFor(path, 1)) << path;
    auto all = requestsTo(path);
    return all.empty() ? lqtest::LoopbackService::Request{} : all.back();
  }
};

TEST_F(AlbumRequests, EachOperationSendsItsFormOrNothingWhenItsGuardFails) {
  service.onJson("mapi/create_collect", answer({{"id", 5}}));
  // A description without a title is refused. The reverse is accepted, and the missing description
  // is then left out of the form.
  EXPECT_FALSE(service_->getCreateAlbum({{"detail", "d"}}, ok(), no()));
  EXPECT_TRUE(service_->getCreateAlbum({{"title", "春"}}, ok(), no()));
  auto create = last("mapi/create_collect");
  EXPECT_EQ(create.field("title"), "春");
  EXPECT_EQ(create.field("publish"), "publish");
  EXPECT_FALSE(create.hasField("detail"));

  auto update = kit::make<VZAlbumService>();
  update->init();
  service.onJson("mapi/update_collect", answer({}));
  // The update wants the detail key to be present but accepts an empty value. The two calls differ
  // only in that key, and the empty text is sent on, as the form below shows.
  EXPECT_FALSE(update->getUpdateCollectInfo({{"title", "春"}, {"collect_id", 5}}, ok(), no()));
  EXPECT_TRUE(update->getUpdateCollectInfo({{"title", "春"}, {"detail", ""}, {"collect_id", 5}}, ok(), no()));
  auto edit = last("mapi/update_collect");
  EXPECT_TRUE(edit.hasField("detail"));
  EXPECT_EQ(edit.field("detail"), "");
  EXPECT_EQ(edit.field("collect_id"), "5");
  EXPECT_EQ(edit.field("publish"), "publish");

  // Each row pairs an operation with parameters that lack what it requires, either an empty object
  // or an id under a different key. The return value false means that nothing was sent.
  const struct {
    std::function<bool(VZAlbumService&, const json&)> op;
    json refused;
  } guards[] = {
      {[&](VZAlbumService& s, const json& p) { return s.getDeleteAlbum(p, ok(), no()); }, {{"id", 1}}},
      {[&](VZAlbumService& s, const json& p) { return s.getAddAlbumContent(p, ok(), no()); }, json::object()},
      {[&](VZAlbumService& s, const json& p) { return s.getAlbumItemDelete(p, ok(), no()); }, json::object()},
      {[&](VZAlbumService& s, const json& p) { return s.getAlbumItmeList(p, false, nullptr, no()); }, json::object()},
      {[&](VZAlbumService& s, const json& p) { return s.sendGetCollectUserInfo(p, nullptr, no()); }, {{"id", 1}}},
      {[&](VZAlbumService& s, const json& p) { return s.getAlbumList(p, nullptr, no()); }, {{"user_id", 1}}},
  };
  for (const auto& g : guards) EXPECT_FALSE(g.op(*kit::make<VZAlbumService>(), g.refused)) << g.refused.dump();
  auto users = kit::make<VZUserService>();
  users->init();
  EXPECT_FALSE(users->sendUserCollectList(json::object(), nullptr, no()));
  EXPECT_FALSE(users->sendUserCollectList({{"user_id", 1}}, nullptr, no()));
  // Leaves time for a request sent by mistake to arrive before the total is counted.
  settle(0.1);
  EXPECT_EQ(service.requests().size(), 2u) << "only the create and the update were sent";
}

TEST_F(AlbumRequests, TheContentListPagesByTwentyAndAFailedPageIsAskedAgain) {
  // Five answers for the five calls below: two pages with posts, a refusal, then two empty pages.
  service.onSequence("mapi/get_collect_list", {{200, answer(json::array({entry(1)}))},
                                               {200, answer(json::array({entry(2)}))},
                                               {200, refusal()},
                                               {200, answer(json::array())},
                                               {200, answer(json::array())}});
  size_t pages = 0;
  // Each call must end in exactly one callback, success or failure. Waiting for that before the
  // next call matters, because the next page index depends on how the last one ended.
  auto page = [&](bool more) {
    const size_t before = pages + static_cast<size_t>(failures);
    service_->getAlbumItmeList(
        {{"collect_id", "8"}}, more, [&](const std::string&, const auto&) { ++pages; }, no());
    EXPECT_TRUE(lqtest::runUntil([&] { return pages + static_cast<size_t>(failures) == before + 1; }, 10));
  };
  page(false);
  page(true);
  page(true);  // fails
  page(true);
  page(false);
  std::vector<std::string> asked;
  for (const auto& r : requestsTo("mapi/get_collect_list")) {
    EXPECT_EQ(r.field("page_size"), "20");
    EXPECT_EQ(r.field("collect_id"), "8");
    asked.push_back(r.field("page_index"));
  }
  // The indexes go 0, 1, then 2, which fails. The next call asks for 2 again, and the last one,
  // with more set to false, starts over at 0.
  EXPECT_EQ(asked, (std::vector<std::string>{"0", "1", "2", "2", "0"}));
  EXPECT_EQ(failures, 1);
}

TEST_F(AlbumRequests, TransfersSendTheirAlbumsTypeAndMetaList) {
  service.onJson("mapi/add_collect_meta", answer({}));
  // The type is given as the number 0 and arrives as the text 0, as every form field is read back
  // as text.
  EXPECT_TRUE(service_->getAddAlbumContent(
      {{"s_collect_id", "3"}, {"t_collect_id", "4"}, {"type", 0}, {"meta_list", "post_1,slide_2"}}, ok(), no()));
  auto move = last("mapi/add_collect_meta");
  EXPECT_EQ(move.field("s_collect_id"), "3");
  EXPECT_EQ(move.field("t_collect_id"), "4");
  EXPECT_EQ(move.field("type"), "0");
  EXPECT_EQ(move.field("meta_list"), "post_1,slide_2");
  service.onJson("mapi/delete_meta_collect", answer({}));
  // A removal without an album id is still sent, and the field is simply absent. The guard test
  // above shows that an empty object is refused.
  EXPECT_TRUE(service_->getAlbumItemDelete({{"meta_list", "plot_3"}}, ok(), no()));
  auto removal = last("mapi/delete_meta_collect");
  EXPECT_FALSE(removal.hasField("collect_id"));
  EXPECT_EQ(removal.field("meta_list"), "plot_3");
  // Both answers must have reached the success callback, which the recorded requests alone would
  // not show.
  EXPECT_TRUE(lqtest::runUntil([&] { return successes == 2; }, 10));
}

}  // namespace
}  // namespace albumtest
