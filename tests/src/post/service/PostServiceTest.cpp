/*
 * Runs the post service against a loopback server and checks its JSON conversions by themselves.
 * The operations are wrapped into one common call shape, so that a table can send each of them and
 * compare the form fields the server received. Answers have to be registered before the call that
 * needs them. The paging test keeps one service object for several requests, because the page
 * counters live in it. Most conversion tests need no server: they hand JSON to a converter and
 * read the records that come back.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "post/service/VZPostService.h"
#include "service/records/VZCommentChildrenItem.h"
#include "service/records/VZCommentInfoItem.h"
#include "service/records/VZEvalutionItem.h"
#include "service/records/VZFansItem.h"
#include "service/records/VZImageItem.h"
#include "service/records/VZNewCommentItem.h"
#include "service/records/VZNewPostDetail1Item.h"
#include "service/records/VZPostCommentItem.h"
#include "service/records/VZPostDetailItem.h"
#include "service/records/VZShopProfileItem.h"
#include "service/records/VZTopicEntranceItem.h"
#include "service/records/VZUserInfoItem.h"
#include "support/ServiceFixture.h"

namespace {

using nlohmann::json;
using Fields = std::map<std::string, std::string>;
using Call = std::function<void(VZPostService&, const json&, VZBaseNetService::Success, VZBaseNetService::Failure)>;

// Fields taken out before the comparison, so that the rows list just what an operation adds
// itself. A further field sent with each request has to be listed here too, or the rows that
// expect a form will fail.
const char* kCommon[] = {"geoID", "api_ver", "lq_dt"};

Fields ownFields(const lqtest::LoopbackService::Request& request) {
  // A map holds one value for a key, so a field sent twice would not be noticed here.
  Fields out(request.form.begin(), request.form.end());
  for (const char* key : kCommon) out.erase(key);
  return out;
}

// The operations with the success block of the paged and converting ones adapted to (path, reply).
Call plain(void (VZPostService::*op)(const json&, VZBaseNetService::Success, VZBaseNetService::Failure)) {
  // The member pointer is captured by value and applied to the service that send() passes in, so
  // this one wrapper fits each operation with this signature.
  return [op](VZPostService& s, const json& p, auto ok, auto fail) { (s.*op)(p, std::move(ok), std::move(fail)); };
}
// The flag chooses between the next page and the first one. The converted list is dropped and
// replaced by an empty JSON value, since the callers look at the path and the form; what a list
// holds is checked in the conversion tests.
Call comments(bool more) {
  return [more](VZPostService& s, const json& p, auto ok, auto fail) {
    s.sendGetPostCommentListWithDictionary(
        p, more, [ok](const std::string& path, const VZPostService::CommentList&) { ok(path, json()); }, fail);
  };
}
Call likers(bool more) {
  return [more](VZPostService& s, const json& p, auto ok, auto fail) {
    s.sendGetPostLikeListWithDictionary(
        p, more, [ok](const std::string& path, const VZPostService::FansList&) { ok(path, json()); }, fail);
  };
}
// The item is ignored on purpose: send() answers with an empty array, which holds no post to look
// at.
Call detail() {
  return [](VZPostService& s, const json& p, auto ok, auto fail) {
    s.sendGetPostDetailWithDictionary(
        p, [ok](const std::string& path, const std::shared_ptr<VZNewPostDetail1Item>&) { ok(path, json()); }, fail);
  };
}
// The flag is fixed at false, so these requests ask for the first page, index 0.
Call topicPosts() {
  return [](VZPostService& s, const json& p, auto ok, auto fail) {
    s.getTopicPostWith(
        p, false, [ok](const std::string& path, const VZPostService::PostList&) { ok(path, json()); }, fail);
  };
}
Call topics() {
  return [](VZPostService& s, const json& p, auto ok, auto fail) {
    s.getTopicEntrance(
        p, false, [ok](const std::string& path, const VZPostService::TopicList&) { ok(path, json()); }, fail);
  };
}

class PostService : public svc::ServiceTest {
 protected:
  // init() is called before a service sends anything. The conversion tests leave it out, as
  // converting works on the JSON alone.
  std::shared_ptr<VZPostService> make() {
    auto s = kit::make<VZPostService>();
    s->init();
    return s;
  }
  // Sends one request and waits for it; the fields it carried, or nothing when nothing went.
  std::optional<Fields> send(const Call& call, const json& parameters, const std::string& path,
                             std::shared_ptr<VZPostService> post = nullptr) {
    // Code 1 is the answer taken as success, and the empty content suits both list and single
    // operations here. It replaces an earlier answer for the same path.
    service.onJson(path, R"({"code": 1, "content": []})");
    // Earlier requests are forgotten, so the later check for exactly one also holds when the
    // caller reuses a service.
    service.clearRequests();
    // Without a service of the caller's own, a new one is made and its page counters start afresh.
    // Passing one in carries the counters from call to call.
    if (!post) post = make();
    svc::Outcome outcome;
    call(*post, parameters, onSuccess(outcome), onFailure(outcome));
    // Loading starts within the call itself, so a service that is idle right afterwards has
    // refused the parameters. Pending work is run before the checks, to catch a block that was
    // merely queued.
    if (!post->isLoading()) {
      kit::RunLoop::main().runPending();
      EXPECT_FALSE(outcome.done()) << path << ": a request that was not sent calls no block";
      EXPECT_EQ(service.requestCount(), 0u) << path;
      return std::nullopt;
    }
    wait(outcome);
    EXPECT_EQ(outcome.successes, 1) << path;
    EXPECT_EQ(outcome.path, path);
    auto requests = service.requests();
    EXPECT_EQ(requests.size(), 1u) << path;
    // The count above is checked without stopping the test, so an empty list must leave here
    // before its first element is read.
    if (requests.empty()) return std::nullopt;
    // The server records the path with a leading slash, while the service reports it to its blocks
    // without one.
    EXPECT_EQ(requests[0].path, "/" + path);
    return ownFields(requests[0]);
  }
};

TEST_F(PostService, EachOperationSendsItsFormOrNothingWhenItsGuardFails) {
  using VZ = VZPostService;
  // The rows cover three things: keys the operation does not know, such as "x", are dropped; a
  // required key that is absent stops the request; and some fields are set by the service. A
  // comment is sent with source "3" though 7 was given, and a new post with type "0" though 5 was
  // given, while an update keeps its 5.
  struct Row {
    const char* name;
    Call call;
    const char* path;
    // Values may be numbers or strings and arrive as text, 9 as "9". A null user stops the request
    // just as an absent one does, and an empty is_new or images is left out of the form without
    // stopping it.
    json parameters;
    // Unset means that no request went out. An empty map is a different result: the request was
    // sent and carried no fields of its own, as with the red packet.
    std::optional<Fields> sent;
  } rows[] = {
      {"detail", detail(), "mapi/get_post_info", {{"post_id", "9"}, {"other", 1}}, Fields{{"post_id", "9"}}},
      {"detail without post", detail(), "mapi/get_post_info", {{"other", 1}}, std::nullopt},
      {"comments with is_new",
       comments(false),
       "mapi/get_comments",
       {{"post_id", 9}, {"is_new", "1"}, {"user_id", 4}},
       Fields{{"post_id", "9"}, {"is_new", "1"}, {"page_index", "0"}, {"page_size", "11"}}},
      {"comments with an empty is_new",
       comments(false),
       "mapi/get_comments",
       {{"post_id", 9}, {"is_new", ""}},
       Fields{{"post_id", "9"}, {"page_index", "0"}, {"page_size", "11"}}},
      {"comments of nothing", comments(false), "mapi/get_comments", json(), std::nullopt},
      {"likers",
       likers(false),
       "mapi/common_like",
       {{"post_id", 9}},
       Fields{{"post_id", "9"}, {"page_index", "0"}, {"page_size", "15"}}},
      {"like",
       plain(&VZ::sendPostLikeWithDictionary),
       "mapi/like_action",
       {{"post_id", 9}, {"user_id", 4}},
       Fields{{"post_id", "9"}, {"user_id", "4"}}},
      {"like without user", plain(&VZ::sendPostLikeWithDictionary), "mapi/like_action", {{"post_id", 9}}, std::nullopt},
      {"unlike with a null user",
       plain(&VZ::sendPostUnLikeWithDictionary),
       "mapi/unlike_action",
       {{"post_id", 9}, {"user_id", nullptr}},
       std::nullopt},
      {"comment: source 3 whatever is given, no user, no empty images",
       plain(&VZ::sendPostReplayWithDictionary),
       "mapi/create_comment",
       {{"post_id", 9},
        {"discuss_comment_id", "0"},
        {"comment_content", "好看"},
        {"comment_type", 1},
        {"comment_source", 7},
        {"user_id", 4},
        {"images", ""}},
       Fields{{"post_id", "9"},
              {"discuss_comment_id", "0"},
              {"comment_content", "好看"},
              {"comment_type", "1"},
              {"comment_source", "3"}}},
      {"comment with pictures",
       plain(&VZ::sendPostReplayWithDictionary),
       "mapi/create_comment",
       {{"post_id", 9}, {"discuss_comment_id", 5}, {"comment_content", "x"}, {"images", "a,b"}},
       Fields{{"post_id", "9"},
              {"discuss_comment_id", "5"},
              {"comment_content", "x"},
              {"images", "a,b"},
              {"comment_source", "3"}}},
      {"comment without the floor",
       plain(&VZ::sendPostReplayWithDictionary),
       "mapi/create_comment",
       {{"post_id", 9}, {"comment_content", "x"}},
       std::nullopt},
      {"delete",
       plain(&VZ::sendPostDeleteWithDictionary),
       "mapi/delete_post",
       {{"post_id", 9}},
       Fields{{"post_id", "9"}}},
      {"report",
       plain(&VZ::reportPost),
       "mapi/report_message",
       {{"report_id", 5}, {"report_type", 2}, {"report_content", "广告"}, {"x", 1}},
       Fields{{"report_id", "5"}, {"report_type", "2"}, {"report_content", "广告"}}},
      {"report of nothing", plain(&VZ::reportPost), "mapi/report_message", json::object(), std::nullopt},
      {"new post",
       plain(&VZ::sendNewPostWithDictionary),
       "mapi/new_post",
       {{"post_content", "t"}, {"x", 1}},
       Fields{{"post_content", "t"}}},
      {"video", plain(&VZ::getVideoPostDictionary), "mapi/get_video_info", {{"vid", "v1"}}, Fields{{"vid", "v1"}}},
      {"video without vid", plain(&VZ::getVideoPostDictionary), "mapi/get_video_info", {{"x", 1}}, std::nullopt},
      {"red packet reads no dictionary",
       plain(&VZ::getPostRewardRedPacket),
       "mapi/generate_post_reward_red_packet",
       {{"post_id", 9}},
       Fields{}},
      {"shared order record", plain(&VZ::sendToRecordUserSharedOrder), "mapi/set_shared_order_record", json(),
       Fields{}},
      {"topic posts carry no page size",
       topicPosts(),
       "mapi/get_topic_post",
       {{"topic_id", 31}},
       Fields{{"topic_id", "31"}, {"page_index", "0"}}},
      {"topic posts of nothing", topicPosts(), "mapi/get_topic_post", json::object(), std::nullopt},
      {"topics read no dictionary", topics(), "mapi/get_topic_list", json(),
       Fields{{"page_index", "0"}, {"page_size", "12"}}},
      {"create post sends its form",
       plain(&VZ::sendPostWithDictionary),
       "mapi/create_post",
       {{"post_content", "t"}, {"place_id", 3}, {"post_type", 5}},
       Fields{{"post_content", "t"}, {"place_id", "3"}, {"post_source", "2"}, {"post_type", "0"}}},
      {"update post sends its form",
       plain(&VZ::sendUpdatePostWithDictionary),
       "mapi/update_post",
       {{"post_content", "t"}, {"post_type", 5}, {"x", 1}},
       Fields{{"post_content", "t"}, {"post_type", "5"}}},
      {"update of nothing", plain(&VZ::sendUpdatePostWithDictionary), "mapi/update_post", json::object(), std::nullopt},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    // Each row gets its own service, so the paged ones start at index 0 whatever the rows before
    // them asked for.
    auto sent = send(row.call, row.parameters, row.path);
    EXPECT_EQ(sent, row.sent);
  }
}

TEST_F(PostService, PageCountersMoveOnlyWhenTheirPageArrived) {
  // One service serves all the steps, because the counter under test is kept in it.
  auto post = make();
  const json p = {{"post_id", 9}};
  // Holds the page index the request must carry and the counter expected once the answer has
  // arrived.
  struct Step {
    bool more;
    const char* page;
    int64_t after;
  };
  // The counter starts at 0, so the first "more" asks for page 1 and the next for page 2. Asking
  // without "more" sends 0 and sets the counter back, and the following "more" therefore asks for
  // 1 again and not for 3.
  for (const auto& [more, page, after] :
       std::vector<Step>{{true, "1", 1}, {true, "2", 2}, {false, "0", 0}, {true, "1", 1}}) {
    auto sent = send(comments(more), p, "mapi/get_comments", post);
    // Stops here if nothing was sent, because the next line reads the fields out of the optional.
    ASSERT_TRUE(sent);
    EXPECT_EQ((*sent)["page_index"], page);
    EXPECT_EQ(post->postCommentPage(), after);
  }

  // A failed next page of the likers is asked for again.
  service.onJson("mapi/common_like", R"({"code": 7, "msg": "忙"})");
  // Both attempts must ask for page 1 with the counter still at 0. If the counter moved on
  // sending, the second attempt would ask for page 2 and the failed page would be skipped.
  for (int attempt = 0; attempt < 2; ++attempt) {
    service.clearRequests();
    svc::Outcome outcome;
    // Called directly and not through send(), which would replace the failing answer with a
    // successful one.
    post->sendGetPostLikeListWithDictionary(
        p, true, [&](const std::string&, const VZPostService::FansList&) { ++outcome.successes; }, onFailure(outcome));
    wait(outcome);
    EXPECT_EQ(outcome.failures, 1);
    EXPECT_EQ(service.requests().at(0).field("page_index"), "1");
    EXPECT_EQ(post->postLikepage(), 0);
  }
}

TEST_F(PostService, RetriedUploadMakesAtMostFiveAttemptsAndOneCall) {
  // The HTTP status is 200 and the failure lies in the body's code, so the retry has to go by the
  // content of the answer and not by the status.
  const lqtest::LoopbackService::Response fail{200, R"({"code": "2001"})"};
  // The first row has six answers and the sixth would succeed. Five attempts and one failure show
  // that it is never reached. In the second row one failure and one success make two attempts, and
  // the failure in between is not reported.
  struct Row {
    std::vector<lqtest::LoopbackService::Response> answers;
    size_t attempts;
    int successes, failures;
  } rows[] = {
      {{fail, fail, fail, fail, fail, {200, R"({"code": 1})"}}, 5, 0, 1},
      {{fail, {200, R"({"code": 1, "content": {"file_id": "f1"}})"}}, 2, 1, 0},
  };
  for (const auto& row : rows) {
    service.onSequence("mapi/postimage", row.answers);
    service.clearRequests();
    auto post = make();
    // The data has to be set before sending, as the call below passes no parameters. The text is
    // not a real picture; the server's answer does not depend on it.
    post->setImageDataForUpLoading("jpeg");
    svc::Outcome outcome;
    post->sendImageWithRetryDictionary(nullptr, onSuccess(outcome), onFailure(outcome));
    wait(outcome);
    // Gives a second block that might be queued the chance to run before the calls are counted.
    kit::RunLoop::main().runPending();
    EXPECT_EQ(service.requestCount("/mapi/postimage"), row.attempts);
    EXPECT_EQ(outcome.successes, row.successes);
    EXPECT_EQ(outcome.failures, row.failures);
  }
}

TEST_F(PostService, DetailOfAnotherKindArrivesAsNothing) {
  // A slide is a valid answer but not a kind this record can hold, so the success block is
  // expected to run, with a null item.
  service.onJson("mapi/get_post_info", R"({"code": 1, "content": {"post_type": "slide", "post_id": 3}})");
  auto post = make();
  svc::Outcome outcome;
  // Starts as a real object, so that a null at the end can only have been passed in by the block.
  std::shared_ptr<VZNewPostDetail1Item> got = kit::make<VZNewPostDetail1Item>();
  post->sendGetPostDetailWithDictionary(
      {{"post_id", "3"}},
      [&](const std::string& path, const std::shared_ptr<VZNewPostDetail1Item>& item) {
        ++outcome.successes;
        outcome.path = path;
        got = item;
      },
      onFailure(outcome));
  wait(outcome);
  EXPECT_EQ(outcome.path, "mapi/get_post_info");
  EXPECT_EQ(got, nullptr);
}

// Conversions.

std::shared_ptr<VZNewPostDetail1Item> detailOf(const json& content) {
  // The service lasts just for this statement; the item lives on in the returned pointer. The
  // callers' braces become a JSON object because nlohmann/json reads a list of pairs that each
  // begin with a string that way.
  return kit::make<VZPostService>()->convertToDetailItem(content);
}

TEST(PostDetailConversion, KindsTitlesAndPictures) {
  // A kind that is not handled and a JSON null both give no item at all, so callers have to test
  // the pointer before reading it.
  EXPECT_EQ(detailOf({{"post_type", "slide"}}), nullptr);
  EXPECT_EQ(detailOf(json()), nullptr);

  // For this kind the string content becomes the title and image_info the single picture, and the
  // picture list stays empty.
  auto single = detailOf({{"post_type", "post"},
                          {"post_id", 7},
                          {"post_content", "一张图"},
                          {"image_info", {{"imageid", "i1"}, {"width", 640}, {"height", 800}}}});
  ASSERT_TRUE(single);
  EXPECT_EQ(single->title, "一张图");
  ASSERT_TRUE(single->postImageItem);
  EXPECT_EQ(single->postImageItem->imageid(), "i1");
  EXPECT_EQ(single->postImageItem->height, 800);
  EXPECT_TRUE(single->imageArray.empty());

  // "image_info" absent, then a JSON null.
  for (bool withNull : {false, true}) {
    json k = {{"post_type", "post"}, {"post_content", nullptr}};
    if (withNull) k["image_info"] = nullptr;
    auto p = detailOf(k);
    // The picture item exists even when the post has no image_info, but its id and width are
    // unset. Testing the pointer therefore does not tell whether there is a picture; the id does.
    ASSERT_TRUE(p && p->postImageItem);
    EXPECT_FALSE(p->postImageItem->imageid());
    EXPECT_FALSE(p->postImageItem->width);
    EXPECT_FALSE(p->title);
  }

  // Here the content is an object. Its slide entries name the picture by "file_id", which ends up
  // as the imageid, and an entry without sizes is still kept. The topic title keeps its # signs.
  auto plot = detailOf({{"post_type", "topic"},
                        {"post_content",
                         {{"title", "秋冬"},
                          {"topic_title", "#秋冬美甲#"},
                          {"slide", {{{"file_id", "a"}, {"width", 1}, {"height", 2}}, {{"file_id", "b"}}}}}}});
  ASSERT_TRUE(plot);
  EXPECT_EQ(plot->title, "秋冬");
  EXPECT_EQ(plot->topic_title, "#秋冬美甲#");
  EXPECT_FALSE(plot->postImageItem);
  ASSERT_EQ(plot->imageArray.size(), 2u);
  EXPECT_EQ(plot->imageArray[0]->imageid(), "a");
  EXPECT_EQ(plot->imageArray[0]->height, 2);
  EXPECT_EQ(plot->imageArray[1]->imageid(), "b");

  // A plot post with null or empty content still gives an item, with no title and no pictures,
  // unlike the unhandled kinds at the top, which give none.
  for (const json& content : {json(nullptr), json::object()}) {
    auto bare = detailOf({{"post_type", "plot"}, {"post_content", content}});
    ASSERT_TRUE(bare);
    EXPECT_FALSE(bare->title);
    EXPECT_TRUE(bare->imageArray.empty());
  }
}

TEST(PostDetailConversion, TagsShopUserAndFlags) {
  // The tags are the keys of the tagline object. Their values do not matter: 1 and null both keep
  // the tag. An array, even one of strings, gives no tags.
  struct Row {
    const char* name;
    json tagline;
    std::vector<std::string> tags;
  } rows[] = {
      {"object", {{"红色", 1}, {"法式", nullptr}}, {"法式", "红色"}},
      {"array", json::array({"红色"}), {}},
      {"empty object", json::object(), {}},
  };
  for (const auto& row : rows) {
    auto p = detailOf({{"post_type", "post"}, {"tagline", row.tagline}});
    std::vector<std::string> tags = p->tagArray;
    // The order of the tags is not part of what is checked. Sorting compares bytes, which puts
    // "法式" before "红色", as the first row expects.
    std::sort(tags.begin(), tags.end());
    EXPECT_EQ(tags, row.tags) << row.name;
  }

  // Empty and null parts are not treated alike: an empty store_info gives no shop and a null
  // evaluate_info no evaluation, but a null user_info still gives a user record with unset fields.
  // The number 1 is read as true.
  auto bare = detailOf({{"post_type", "plot"},
                        {"store_info", json::object()},
                        {"user_info", nullptr},
                        {"price", nullptr},
                        {"is_share_order", 1},
                        {"evaluate_info", nullptr}});
  EXPECT_FALSE(bare->has_collected);
  EXPECT_FALSE(bare->shopProfileItem);
  ASSERT_TRUE(bare->user_info);
  EXPECT_FALSE(bare->user_info->user_id);
  EXPECT_FALSE(bare->price);
  EXPECT_TRUE(bare->is_share_order);
  EXPECT_FALSE(bare->evalutionItem);

  auto full = detailOf(
      {{"post_type", "post"},
       {"has_collected", true},
       {"isLiked", 1},
       {"like_num", 12},
       {"price", 68},
       {"store_info", {{"id", 5}, {"store_name", "小店"}, {"store_type", 1}}},
       {"user_info", {{"user_id", 4}, {"user_nick", "花花"}, {"follow_type", 2}}},
       {"evaluate_info", {{"id", 8}, {"title", "法式"}, {"server_grade", 5}, {"image_info", {{"imageid", "g"}}}}}});
  EXPECT_TRUE(full->has_collected);
  EXPECT_EQ(full->isLiked, 1);
  // The price is sent as the number 68 and kept as text.
  EXPECT_EQ(full->price, "68");
  ASSERT_TRUE(full->shopProfileItem);
  EXPECT_EQ(full->shopProfileItem->store_id, 5);
  EXPECT_EQ(full->shopProfileItem->store_name, "小店");
  EXPECT_EQ(full->user_info->user_nick(), "花花");
  EXPECT_EQ(full->user_info->follow_type, 2);
  ASSERT_TRUE(full->evalutionItem);
  // The evaluation's "id" is stored as bound_id, and the shop's as store_id.
  EXPECT_EQ(full->evalutionItem->bound_id, 8);
  EXPECT_EQ(full->evalutionItem->server_grade, 5);
  EXPECT_EQ(full->evalutionItem->goodsImage->imageid(), "g");
}

TEST(PostListConversion, LikersAndTopics) {
  auto service = kit::make<VZPostService>();
  auto likers = service->convertToFansItem(
      json::array({{{"beliked_num", 7}, {"user_nick", "甲"}}, {{"be_liked_num", 7}}, nullptr, "x"}));
  // Four elements come in and two remain, since the null and the string are not objects. The
  // others keep their order.
  ASSERT_EQ(likers.size(), 2u);
  // The count is read from the key "beliked_num". The second liker has it under "be_liked_num",
  // the name of the field itself, and stays without a count. The nick lies directly in the element
  // and is moved into a user record.
  EXPECT_EQ(likers[0]->be_liked_num, 7);
  EXPECT_EQ(likers[0]->userInfo->user_nick(), "甲");
  EXPECT_FALSE(likers[1]->be_liked_num);

  auto topics = service->convertToTopicItem(
      json::array({{{"id", 3},
                    {"topic_image", json::object()},
                    {"extinfo", {{"topic_channel_id", "c"}, {"tag_name", "wrong"}}},
                    {"topic_tag", {{"tag_name", "法式"}, {"creat_time", "2026-01-01 00:00:00"}}}},
                   {{"topic_image", {{"file_id", "t"}, {"width", 4}}}}}));
  ASSERT_EQ(topics.size(), 2u);
  EXPECT_EQ(topics[0]->toppic_id, 3);
  // An empty object counts as no picture, while the second topic's picture is made from its
  // file_id.
  EXPECT_FALSE(topics[0]->topic_image);
  // Both extinfo and topic_tag carry a tag name, and the one in topic_tag wins. The channel id
  // does come from extinfo, and the time is read from the key "creat_time".
  EXPECT_EQ(topics[0]->tag_name, "法式");
  EXPECT_EQ(topics[0]->create_time, "2026-01-01 00:00:00");
  EXPECT_EQ(topics[0]->topic_channel_id, "c");
  ASSERT_TRUE(topics[1]->topic_image);
  EXPECT_EQ(topics[1]->topic_image->imageid(), "t");
}

TEST_F(PostService, TopicPostsRebuildTheirPictureLists) {
  service.onJson(
      "mapi/get_topic_post",
      json({{"code", 1},
            {"content",
             {{"post_list",
               {{{"post_id", 1},
                 {"image_list",
                  {{{"file_id", "f"}, {"type", "jpg"}, {"meta_id", "m"}, {"width", 3}, {"height", 4}}}}}}}}}})
          .dump());
  auto post = make();
  VZPostService::PostList got;
  svc::Outcome outcome;
  // Goes through the whole request, because the picture lists are looked at after the operation
  // has rebuilt them from the raw answer. The list is copied out of the block to be read after the
  // wait.
  post->getTopicPostWith(
      {{"topic_id", 31}}, false,
      [&](const std::string&, const VZPostService::PostList& posts) {
        ++outcome.successes;
        got = posts;
      },
      onFailure(outcome));
  wait(outcome);
  // Both sizes stop the test when wrong, since the lines below index into the lists.
  ASSERT_EQ(got.size(), 1u);
  ASSERT_EQ(got[0]->image_list.size(), 1u);
  const auto& image = *got[0]->image_list[0];
  EXPECT_EQ(image.imageid(), "f");
  // The server's "type" becomes the mime and its "meta_id" the filename.
  EXPECT_EQ(image.mime, "jpg");
  EXPECT_EQ(image.filename, "m");
  EXPECT_EQ(image.width, 3);
  EXPECT_EQ(image.height, 4);
}

TEST(CommentModels, MapFloorsAndReplies) {
  // The first floor has a picture and two replies, the second nothing but an id, and the third
  // element is no object. Several values are there to be ignored: comment_id beside id, and the
  // post_user_id of a reply.
  const json page =
      json::array({{{"comment_info",
                     {{"id", 42},
                      {"comment_id", 99},
                      {"post_user_id", 4},
                      {"comment_status", 0},
                      {"comment_content", "好看"},
                      {"image_list", {{{"imageid", "p1"}}}},
                      {"children",
                       {{{"comment_info", {{"id", 43}, {"post_user_id", 4}, {"comment_content", "谢谢"}}},
                         {"user_info", {{"user_nick", "乙"}}}},
                        {{"comment_info", {{"id", 44}}}, {"discuss_user_info", {{"user_nick", "甲"}}}}}}}},
                    {"user_info", {{"user_nick", "甲"}}}},
                   {{"comment_info", {{"id", 50}}}},
                   "not a floor"});
  auto floors = kit::make<VZPostService>()->convertToCommentItem(page);
  ASSERT_EQ(floors.size(), 2u) << "an element that is not an object is left out";
  const auto& first = *floors[0]->comment_info;
  // The floor's id is taken from "id", 42, and not from "comment_id", 99.
  EXPECT_EQ(first.comment_id, 42);
  EXPECT_EQ(first.post_user_id, 4);
  // A status of 0 is a value of its own, distinct from the unset status of the second floor below.
  EXPECT_EQ(first.comment_status, 0);
  ASSERT_TRUE(first.image_list);
  EXPECT_EQ((*first.image_list)[0]->imageid(), "p1");
  ASSERT_TRUE(first.children);
  ASSERT_EQ(first.children->size(), 2u);
  const auto& reply = *(*first.children)[0];
  EXPECT_EQ(reply.comment_info->comment_id, 43);
  // The reply was sent with post_user_id 4, yet it stays unset there, while the same key is kept
  // on a floor.
  EXPECT_FALSE(reply.comment_info->post_user_id);
  EXPECT_EQ(reply.user_info->user_nick(), "乙");
  // The user a reply answers is filled just when discuss_user_info was sent, as in the second
  // reply, so it has to be tested before use.
  EXPECT_FALSE(reply.discuss_user_info);
  EXPECT_EQ((*first.children)[1]->discuss_user_info->user_nick(), "甲");
  EXPECT_EQ(floors[0]->user_info->user_nick(), "甲");
  // A floor without "children" has no list at all, not an empty one, so callers must test it
  // before counting the replies.
  EXPECT_FALSE(floors[1]->comment_info->children);
  EXPECT_FALSE(floors[1]->comment_info->comment_status);
}

}  // namespace
