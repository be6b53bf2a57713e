// The feeds, post and publishing paths, sent through the request road with their paths and
// fields, as the screens of those areas send them.
#include <set>

#include "tools/devservice/DevServiceFixture.h"

namespace devtest {
namespace {

using Feeds = DevServiceTest;

TEST_F(Feeds, EveryPictureListPagesThreeTimesWithoutRepeats) {
  // Each entry holds a path and its own fields; the paging fields are added to a copy in the loop,
  // so the table stays unchanged from page to page.
  struct List {
    const char* path;
    json form;
  } lists[] = {
      {"mapi/get_hot_post_list", json::object()},
      {"mapi/get_hot_shows", {{"theme_id", 0}}},
      {"mapi/search", {{"search_key", "色"}, {"order", "post_id"}, {"pool", "post"}}},
  };
  for (const auto& l : lists) {
    // A new set for each list, since the same post may rightly appear in more than one of them.
    // Repeats count across the three pages of one list.
    std::set<int64_t> seen;
    for (int page = 0; page < 3; ++page) {
      json form = l.form;
      form["page_index"] = page;
      form["page_size"] = 12;
      auto o = send(l.path, form);
      ASSERT_EQ(o.successes, 1) << l.path << o.response.dump();
      // Search wraps its posts in sqs, while the other two lists answer with the array itself.
      json posts = std::string(l.path) == "mapi/search" ? o.response["content"]["sqs"] : o.response["content"];
      // The first two lists must fill all three pages, 36 different posts each. The search needs
      // two full pages and at least one post on the third, so 25 matches are enough.
      if (page < 2 || std::string(l.path) != "mapi/search") {
        ASSERT_EQ(posts.size(), 12u) << l.path << " page " << page;
      } else {
        ASSERT_FALSE(posts.empty()) << "the search's third page holds the rest";
      }
      for (const auto& p : posts) {
        // The insert reports false when the id is already in the set, which is how a post repeated
        // within or between pages shows up.
        EXPECT_TRUE(seen.insert(p["post_id"].get<int64_t>()).second) << l.path << " repeats " << p["post_id"];
        for (const char* key : {"post_type", "post_content", "create_time", "image_info", "user_info", "like_num"})
          EXPECT_TRUE(p.contains(key)) << l.path << " " << key;
        EXPECT_FALSE(p["image_info"]["imageid"].get<std::string>().empty());
      }
    }
  }
  // Page 40 at 12 a page starts after 480 posts. Past the end, the content is an empty list.
  auto beyond = send("mapi/get_hot_shows", {{"theme_id", 0}, {"page_index", 40}, {"page_size", 12}});
  EXPECT_TRUE(beyond.response["content"].empty());
  auto popular = send("mapi/lotto", {{"top", 1}});
  EXPECT_FALSE(popular.response["content"].empty());
  auto other = send("mapi/search", {{"search_key", "法式"}, {"pool", "shop"}, {"page_index", 0}, {"page_size", 12}});
  EXPECT_TRUE(other.response["content"]["sqs"].empty());
}

TEST_F(Feeds, FollowFeedTopicsBannersChannelsTagsAndShops) {
  // The follow feed belongs to an account: signed out, the request is answered with code 1000, and
  // the same request succeeds after the login.
  EXPECT_EQ(codeOf(send("mapi/get_feeds", {{"num", 15}, {"need_news", 1}, {"time_stamp", "0"}})), "1000");
  login();
  auto first = send("mapi/get_feeds", {{"num", 15}, {"need_news", 1}, {"time_stamp", "0"}});
  ASSERT_EQ(first.successes, 1) << first.response.dump();
  // A reference into the first response, which stays alive to the end of the test; its first and
  // last entries serve as the marks for the two requests that follow.
  const json& entries = first.response["content"];
  ASSERT_EQ(entries.size(), 15u);
  for (const auto& e : entries) {
    EXPECT_EQ(e["source_type"], "user");
    EXPECT_GT(e["feed_info"].size(), 5u);
    EXPECT_TRUE(e["feed_type"] == "post" || e["feed_type"] == "plot") << e["feed_type"];
  }
  // The feed is paged by time stamp and not by page index: need_news 0 with the last entry's stamp
  // asks for what is older. The comparison is strict, so the entry used as the mark must not come
  // back at the head of the next batch.
  std::string last = entries.back()["time_stamp"];
  auto older = send("mapi/get_feeds", {{"num", 15}, {"need_news", 0}, {"time_stamp", last}});
  ASSERT_FALSE(older.response["content"].empty());
  EXPECT_LT(older.response["content"][0]["time_stamp"].get<std::string>(), last);
  // Asking for news after the newest stamp gives nothing, so the mark is left out in this
  // direction too.
  auto newer = send("mapi/get_feeds", {{"num", 1}, {"need_news", 1}, {"time_stamp", entries[0]["time_stamp"]}});
  EXPECT_TRUE(newer.response["content"].empty());

  auto topics = send("mapi/get_topic_list", {{"page_index", 0}, {"page_size", 12}});
  ASSERT_FALSE(topics.response["content"].empty());
  const json& topic = topics.response["content"][0];
  for (const char* key : {"id", "topic_name", "topic_image", "extinfo", "topic_tag", "post_num"})
    EXPECT_TRUE(topic.contains(key)) << key;
  // The topic id taken from the list must lead to posts that carry the same id.
  auto topicPosts = send("mapi/get_topic_post", {{"topic_id", topic["id"]}, {"page_index", 0}});
  ASSERT_FALSE(topicPosts.response["content"]["post_list"].empty());
  EXPECT_EQ(topicPosts.response["content"]["post_list"][0]["topic_id"], topic["id"]);

  auto banners = send("mapi/get_banners", {{"banner_type", "banner"}, {"page_index", 0}, {"page_size", 5}});
  ASSERT_FALSE(banners.response["content"].empty());
  EXPECT_FALSE(banners.response["content"][0]["image_list"].empty());
  auto channels = send("mapi/get_channels_image");
  ASSERT_FALSE(channels.response["content"].empty());
  // The channel name is taken from the channel list and passed on to the slide request, so the two
  // answers have to agree on their names.
  std::string channel = channels.response["content"][0]["channel"];
  auto slides =
      send("mapi/get_banners", {{"banner_type", "slide"}, {"channel", channel}, {"page_index", 0}, {"page_size", 10}});
  ASSERT_FALSE(slides.response["content"].empty());
  EXPECT_GT(slides.response["content"][0]["jump_id"].get<int64_t>(), 0);

  auto tags = send("mapi/check_tag_update", {{"version", "-1"}, {"need_old", "0"}});
  ASSERT_TRUE(tags.response["content"].contains("version"));
  ASSERT_FALSE(tags.response["content"]["facets"].empty());
  // Tags sit two levels down, in the child facets of a facet; an empty list at any of these levels
  // fails the test.
  EXPECT_FALSE(tags.response["content"]["facets"][0]["childFacets"][0]["tags"].empty());

  auto shops = send("mapi/get_store_distance", {{"city", "上海"},
                                                {"latitude", 31.23},
                                                {"longitude", 121.47},
                                                {"store_type", 0},
                                                {"page_index", 0},
                                                {"page_size", 12}});
  const json& list = shops.response["content"];
  ASSERT_GE(list.size(), 2u);
  // Comparing neighbours is enough to prove that the whole list runs from near to far, and equal
  // distances are allowed. The size check above makes sure there is at least one pair to compare.
  for (size_t i = 1; i < list.size(); ++i) EXPECT_LE(list[i - 1]["distance"], list[i]["distance"]);
  for (const auto& s : list) EXPECT_EQ(s["store_type"], 0);
}

// Follows one post through its life; the steps build on each other, since the id given at creation
// is used until the post is deleted and asked for once more.
TEST_F(Feeds, PostsAreCreatedUpdatedFollowedReportedAndDeleted) {
  json me = login();
  // A picture id the service does not know refuses the whole post with 9505, even though the text
  // is fine.
  EXPECT_EQ(codeOf(send("mapi/new_post", {{"post_content", "x"}, {"images", "nosuchpicture"}})), "9505");
  auto created = send("mapi/new_post",
                      {{"post_content", "新做的美甲"}, {"tags", "法式,日常"}, {"store_id", 2}, {"images", "p11,p12"}});
  ASSERT_EQ(created.successes, 1) << created.response.dump();
  int64_t id = created.response["content"]["post_id"];

  auto newest = send("mapi/get_hot_shows", {{"theme_id", 0}, {"page_index", 0}, {"page_size", 12}});
  // The new post heads the list. The last check sends the same request after the deletion and
  // expects another post there.
  EXPECT_EQ(newest.response["content"][0]["post_id"], id);
  auto detail = send("mapi/get_post_info", {{"post_id", id}});
  const json& c = detail.response["content"];
  EXPECT_EQ(c["post_type"], "plot");
  // The text is sent as post_content but read back as the title inside an object of that name,
  // with the two pictures as its slide.
  EXPECT_EQ(c["post_content"]["title"], "新做的美甲");
  EXPECT_EQ(c["post_content"]["slide"].size(), 2u);
  // The tags are sent as one comma-separated text and come back as an object with the tag names as
  // keys.
  EXPECT_TRUE(c["tagline"].contains("法式"));
  EXPECT_EQ(c["store_info"]["id"], 2);
  EXPECT_EQ(c["user_info"]["user_id"], me["user_id"]);

  EXPECT_EQ(codeOf(send("mapi/update_post", {{"post_id", id}, {"post_content", "改过的文字"}})), "1");
  EXPECT_EQ(send("mapi/get_post_info", {{"post_id", id}}).response["content"]["post_content"]["title"], "改过的文字");

  // The fans are counted before the unfollow below. If she already follows the author, 10 goes to
  // 9 and back to 10; if not, it ends at 11. Hence the later check accepts an equal or greater
  // number.
  int64_t fans = send("mapi/get_post_info", {{"post_id", 3}}).response["content"]["user_info"]["fans_num"];
  json author = send("mapi/get_post_info", {{"post_id", 3}}).response["content"]["user_info"];
  std::string target = "user_" + lq::convert::describe(author["user_id"]);
  // Unfollowing first makes the follow a real change whatever the sample data holds; its own
  // answer does not matter and is not checked.
  send("mapi/follow", {{"target", target}, {"method", "unfollow"}});
  auto followed = send("mapi/follow", {{"target", target}, {"method", "follow"}});
  // Post 3 may turn out to be the account's own, and then the follow checks are skipped.
  if (author["user_id"] != me["user_id"]) {
    ASSERT_EQ(followed.successes, 1) << followed.response.dump();
    EXPECT_GE(followed.response["content"]["fans_num"].get<int64_t>(), fans);
    EXPECT_GE(send("mapi/get_post_info", {{"post_id", 3}}).response["content"]["user_info"]["follow_type"], 2)
        << "2 or 3: followed";
  }

  auto withPicture =
      send("mapi/create_comment",
           {{"post_id", id}, {"discuss_comment_id", "0"}, {"comment_content", "看图"}, {"images", "p12"}});
  ASSERT_EQ(withPicture.successes, 1) << withPicture.response.dump();
  auto comments = send("mapi/get_comments", {{"post_id", id}, {"page_index", 0}, {"page_size", 11}});
  // The post is new, so the comment just written is the only one on it.
  ASSERT_EQ(comments.response["content"].size(), 1u);
  EXPECT_EQ(comments.response["content"][0]["comment_info"]["image_list"][0]["imageid"], "p12");
  EXPECT_EQ(codeOf(send("mapi/create_comment",
                        {{"post_id", id}, {"discuss_comment_id", "0"}, {"comment_content", "x"}, {"images", "nope"}})),
            "9505");
  // The report names the post by its id, so it is sent while the post still exists.
  EXPECT_EQ(codeOf(send("mapi/report_message", {{"report_id", id}, {"report_type", "1"}, {"report_content", "广告"}})),
            "1");
  EXPECT_EQ(codeOf(send("mapi/delete_post", {{"post_id", id}})), "1");
  auto gone = send("mapi/get_post_info", {{"post_id", id}});
  EXPECT_EQ(gone.failures, 1);
  // A deleted post is a failure with its own code, 9404, and not a success with empty content.
  EXPECT_EQ(codeOf(gone), "9404");
  EXPECT_NE(send("mapi/get_hot_shows", {{"theme_id", 0}, {"page_index", 0}, {"page_size", 12}})
                .response["content"][0]["post_id"],
            id);
}

}  // namespace
}  // namespace devtest
