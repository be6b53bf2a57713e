// The people and message requests through the user service against the development service: the
// lists mapped by the converters, follows that change the counts shown and outlive a restart, and
// the messages read, marked and sent.
#include <map>

#include "DevServiceFixture.h"
#include "album/VZUserFollowAlbumItem.h"
#include "people/VZUserCommentItem.h"
#include "service/records/VZFansItem.h"
#include "service/records/VZPostDetailItem.h"
#include "service/records/VZShopProfileItem.h"
#include "service/records/VZUserInfoItem.h"
#include "service/users/VZUserService.h"

namespace devtest {
namespace {

// Sends people and message requests through a new user service each time and waits up to ten
// seconds for the answer. Typed lists and records come through rows, which fails the test on a
// refusal, while follow and the message test's own helper count successes and failures so that a
// refusal can be expected. Generic lists are then cast by `as` to the record kind a test asks for.
// What follow changes is read back through follows and home, so a test takes its counts before the
// change and compares afterwards.
class DevServicePeople : public DevServiceTest {
 protected:
  // A new service per request, because the setters leave the kind, source and target on it and one
  // request's settings must not leak into the next.
  std::shared_ptr<VZUserService> users() {
    auto s = kit::make<VZUserService>();
    s->init();
    return s;
  }
  // Runs one operation of a fresh service; the rows it handed over, or nothing after a failure.
  template <class Rows, class Send>
  std::optional<Rows> rows(Send send) {
    // Held in a local until the wait is over, so the service outlives its request.
    auto s = users();
    std::optional<Rows> out;
    bool failed = false;
    // `send` must return true, which is why a caller whose operation gives no such answer returns
    // true itself.
    EXPECT_TRUE(send(
        *s, [&](const std::string&, const Rows& r) { out = r; },
        [&](const std::optional<kit::Error>&, const json& r) {
          // Ends the wait at once instead of letting it run to the limit; the failure added below
          // then fails the test with the service's response.
          failed = true;
          ADD_FAILURE() << r.dump();
        }));
    EXPECT_TRUE(lqtest::runUntil([&] { return out || failed; }, 10));
    return out;
  }
  // The kind selects whom or what the host follows: 0 gives people, 1 albums and 2 shops, as the
  // casts in the tests show. A failed request gives an empty list.
  VZUserService::ObjectList follows(int64_t host, int64_t kind) {
    return rows<VZUserService::ObjectList>([&](VZUserService& s, auto ok, auto fail) {
             s.setPayaType(kind);
             return s.sendFollowListWithParameters({{"host_id", host}}, false, ok, fail);
           })
        .value_or(VZUserService::ObjectList{});
  }
  // Follows (1) or unfollows (2) a target of a kind; the answer.
  svc::Outcome follow(int64_t source, int64_t type, int64_t id) {
    svc::Outcome o;
    // The source numbers differ from the kinds in follows by one: 1 is a user, 2 an album and 3 a
    // shop. So follow(3, 1, 8) follows shop 8, which then shows up under follows(1, 2).
    auto s = users();
    // The target is described by these three setters alone, as the json passed below is null, so
    // they have to come before the send.
    s->setFollowSourceType(source);
    s->setFollowType(type);
    s->setFollowId(id);
    EXPECT_TRUE(s->sendFeedFollowWithParameters(
        json(), [&o](const std::string&, const json& r) { ++o.successes, o.response = r; },
        [&o](const std::optional<kit::Error>&, const json& r) { ++o.failures, o.response = r; }));
    EXPECT_TRUE(lqtest::runUntil([&] { return o.done(); }, 10));
    return o;
  }
  // Fetches one user's home record; null after a failure.
  std::shared_ptr<VZUserInfoItem> home(int64_t host) {
    return rows<std::shared_ptr<VZUserInfoItem>>([&](VZUserService& s, auto ok, auto fail) {
             s.setHostId(host);
             s.sendUserHome(json::object(), ok, fail);
             return true;
           })
        .value_or(nullptr);
  }
  template <class T>
  static std::vector<std::shared_ptr<T>> as(const VZUserService::ObjectList& list) {
    // A row of another kind fails the test and is dropped, so the result holds no null pointers
    // but may be shorter than the list.
    std::vector<std::shared_ptr<T>> out;
    for (const auto& o : list) {
      auto t = std::dynamic_pointer_cast<T>(o);
      EXPECT_TRUE(t) << "a row of another kind";
      if (t) out.push_back(t);
    }
    return out;
  }
};

TEST_F(DevServicePeople, ListsComeBackAsTheirRecords) {
  login();
  const auto people = as<VZFansItem>(follows(1, 0));
  ASSERT_EQ(people.size(), 8u);
  for (const auto& p : people) {
    ASSERT_TRUE(p->userInfo);
    EXPECT_TRUE(p->userInfo->user_nick() && p->userInfo->user_name);
    // A missing type counts as 0, not followed; 2 and above mean that the signed-in user follows
    // the person.
    EXPECT_GE(p->followType.value_or(0), 2) << "the sample account follows them";
  }
  const auto albums = as<VZUserFollowAlbumItem>(follows(1, 1));
  ASSERT_FALSE(albums.empty());
  EXPECT_TRUE(albums[0]->collect_title && albums[0]->collect_id && albums[0]->userInfo->user_nick());
  EXPECT_FALSE(albums[0]->front_image.empty());
  const auto shops = as<VZShopProfileItem>(follows(1, 2));
  ASSERT_EQ(shops.size(), 3u);
  EXPECT_TRUE(shops[0]->store_name && shops[0]->store_id && shops[0]->star_ac);
  // A followed shop counts the orders the shop list gives it.
  std::map<int64_t, int64_t> listed;
  // Asks for fifty rows so that the followed shops are found within a single page.
  const auto shopList = send("mapi/get_store_distance", {{"page_size", 50}});
  for (const auto& s : shopList.response["content"])
    listed[s["store_id"].get<int64_t>()] = s["subscribe_count"].get<int64_t>();
  for (const auto& s : shops) {
    // Looked up with count first, because operator[] would add an unknown shop with a zero and
    // hide that it is missing.
    ASSERT_TRUE(listed.count(s->store_id.value_or(0))) << s->store_name.value_or("");
    // The fallback of -1 keeps a missing count from matching a listed zero.
    EXPECT_EQ(s->subscribe_count.value_or(-1), listed[*s->store_id]) << s->store_name.value_or("");
    // Rules out the two sides agreeing merely because both are zero.
    EXPECT_GT(s->subscribe_count.value_or(0), 0) << s->store_name.value_or("");
  }

  const auto fans = as<VZFansItem>(*rows<VZUserService::ObjectList>([](VZUserService& s, auto ok, auto fail) {
    return s.sendFansListWithParameters({{"host_id", 1}}, false, ok, fail);
  }));
  ASSERT_FALSE(fans.empty());
  EXPECT_TRUE(fans[0]->userInfo && fans[0]->userInfo->user_id);

  const auto liked = *rows<VZUserService::PostList>([](VZUserService& s, auto ok, auto fail) {
    return s.sendUserLikeList({{"user_id", 1}}, false, ok, fail);
  });
  ASSERT_FALSE(liked.empty());
  // No page size is given, and at most fifteen rows may come back.
  EXPECT_LE(liked.size(), 15u);
  EXPECT_TRUE(liked[0]->post_id && liked[0]->user && liked[0]->user->user_nick() && liked[0]->image_info);

  const auto comments = *rows<VZUserService::CommentList>([](VZUserService& s, auto ok, auto fail) {
    return s.getUserComment({{"user_id", 1}}, false, ok, fail);
  });
  ASSERT_FALSE(comments.empty());
  EXPECT_TRUE(comments[0]->sourceUserInfo->user_name) << "the login name under \"suer_name\"";
  // These are comments user 1 received, so both the addressee and the owner of the post are user
  // 1.
  EXPECT_EQ(comments[0]->acceptUserInfo->user_id, 1);
  EXPECT_EQ(comments[0]->postInfo->user_id, 1);
  EXPECT_TRUE(comments[0]->commentContent && comments[0]->commentId && comments[0]->createTime);

  const auto likes = *rows<VZUserService::CommentList>([](VZUserService& s, auto ok, auto fail) {
    return s.getUserLike({{"user_id", 1}}, false, ok, fail);
  });
  ASSERT_FALSE(likes.empty());
  EXPECT_EQ(likes[0]->postInfo->user_id, 1);
  // Likes on user 1's posts have to come from somebody else.
  EXPECT_NE(likes[0]->sourceUserInfo->user_id, 1);
}

TEST_F(DevServicePeople, FollowsChangeTheCountsAndOutliveARestart) {
  login();
  auto before = home(12);
  ASSERT_TRUE(before && before->fans_num);
  // User 12 must not be followed yet, or the follow below would not raise the fan count by one.
  ASSERT_LT(before->follow_type.value_or(0), 2);
  auto followed = follow(1, 1, 12);
  ASSERT_EQ(followed.successes, 1) << followed.response.dump();
  // The follow's own answer already carries the new count; the home record fetched next has to
  // agree with it.
  EXPECT_EQ(followed.response["content"]["fans_num"], *before->fans_num + 1);
  auto after = home(12);
  EXPECT_EQ(after->fans_num, *before->fans_num + 1);
  EXPECT_GE(after->follow_type.value_or(0), 2);

  // Counted before the follows below, to be compared after the restart. The two refused follows
  // must add nothing, so each list grows by exactly one.
  const size_t albums = follows(1, 1).size();
  const size_t shops = follows(1, 2).size();
  EXPECT_EQ(follow(2, 1, 1).successes, 1);  // an album of the sample account's own is followed too
  EXPECT_EQ(follow(3, 1, 8).successes, 1);
  EXPECT_EQ(follow(3, 1, 999).failures, 1) << "no such shop";
  EXPECT_EQ(follow(1, 0, 12).failures, 1) << "no method";

  // What follows is read from the restarted service, so there is no point in going on if it didn't
  // come up.
  ASSERT_TRUE(restart());
  const auto people = as<VZFansItem>(follows(1, 0));
  EXPECT_TRUE(std::any_of(people.begin(), people.end(), [](const auto& p) { return p->userInfo->user_id == 12; }))
      << "the follow was read back after the restart";
  EXPECT_EQ(follows(1, 1).size(), albums + 1);
  EXPECT_EQ(follows(1, 2).size(), shops + 1);
  EXPECT_GE(home(12)->follow_type.value_or(0), 2);

  EXPECT_EQ(follow(1, 2, 12).successes, 1);
  // Unfollowing takes back the one fan added, so the count returns to where it began.
  EXPECT_EQ(home(12)->fans_num, before->fans_num);
}

TEST_F(DevServicePeople, MessagesAreCountedMarkedReadAndSent) {
  login();
  auto check = [&] {
    return *rows<json>([](VZUserService& s, auto ok, auto fail) {
      // Wraps the success block to hand on only the answer's "content". `ok` is captured by copy
      // because the wrapper runs after this lambda has returned.
      return s.sendCheckNewMessage(
          {{"user_id", 1}}, [ok](const std::string& p, const json& r) { ok(p, r["content"]); }, fail);
    });
  };
  // Counts successes and failures without failing the test on a refusal, which the forged message
  // below needs; rows would report that as an error.
  auto plain = [&](auto send) {
    svc::Outcome o;
    auto s = users();
    EXPECT_TRUE(send(
        *s, [&o](const std::string&, const json& r) { ++o.successes, o.response = r; },
        [&o](const std::optional<kit::Error>&, const json& r) { ++o.failures, o.response = r; }));
    EXPECT_TRUE(lqtest::runUntil([&] { return o.done(); }, 10));
    return o;
  };
  json unread = check();
  // Something must be unread beforehand, or the zero after marking would prove nothing.
  EXPECT_GT(unread["com_status"].get<int64_t>(), 0);
  EXPECT_GT(unread["msg_status"].get<int64_t>(), 0);
  EXPECT_EQ(plain([](VZUserService& s, auto ok, auto fail) {
              return s.sendUpdateMessageStatus({{"user_id", 1}, {"type", "comment"}}, ok, fail);
            }).successes,
            1);
  EXPECT_EQ(check()["com_status"], 0) << "read";
  EXPECT_EQ(check()["msg_status"], unread["msg_status"]) << "the other kinds stay unread";

  EXPECT_EQ(plain([](VZUserService& s, auto ok, auto fail) {
              return s.sendMessage({{"to_user_id", 3}, {"from_user_id", 1}, {"msg", "周六见"}}, ok, fail);
            }).successes,
            1);
  // Signed in as user 1 but naming user 2 as the sender, so the service has to refuse it.
  EXPECT_EQ(plain([](VZUserService& s, auto ok, auto fail) {
              return s.sendMessage({{"to_user_id", 3}, {"from_user_id", 2}, {"msg", "冒名"}}, ok, fail);
            }).failures,
            1)
      << "only as the signed-in user";
  const auto messages = *rows<VZUserService::CommentList>([](VZUserService& s, auto ok, auto fail) {
    return s.getUserMessage({{"user_id", 1}}, false, ok, fail);
  });
  ASSERT_FALSE(messages.empty());
  // The newest message is first, so row 0 is the one just sent, and the refused one has not taken
  // its place.
  EXPECT_EQ(messages[0]->commentContent, "周六见");
  EXPECT_EQ(messages[0]->acceptUserInfo->user_id, 3);
  EXPECT_EQ(messages[0]->sourceUserInfo->user_id, 1);

  const auto comments = *rows<VZUserService::CommentList>([](VZUserService& s, auto ok, auto fail) {
    return s.getUserComment({{"user_id", 1}}, false, ok, fail);
  });
  ASSERT_FALSE(comments.empty());
  const auto& c = *comments[0];
  // The reply goes to the comment's author and names the same post and comment, all taken from the
  // row fetched above; the post's owner is user 1.
  EXPECT_EQ(plain([&](VZUserService& s, auto ok, auto fail) {
              return s.sendComment({{"to_user_id", *c.sourceUserInfo->user_id},
                                    {"from_user_id", 1},
                                    {"post_id", *c.postInfo->post_id},
                                    {"comment_id", *c.commentId},
                                    {"comment_content", "谢谢"},
                                    {"post_user_id", 1}},
                                   ok, fail);
            }).successes,
            1);
  // The target is set on the service and the json is null, as in follow; the lambda returns true
  // itself to satisfy the helper's check.
  auto blocked = plain([](VZUserService& s, auto ok, auto fail) {
    s.setFollowSourceType(1);
    s.setFollowId(int64_t{7});
    s.sendBlockFollowWithParameters(json(), ok, fail);
    return true;
  });
  EXPECT_EQ(blocked.successes, 1) << blocked.response.dump();
}

}  // namespace
}  // namespace devtest
