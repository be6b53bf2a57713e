// The tutorial list: its fixed search, paging, the system search index, rows and taps.
#include <algorithm>
#include <filesystem>
#include <fstream>

#include "TutorialTestSupport.h"
#include "kit/controls/ImageView.h"
#include "kit/screens/NavigationController.h"
#include "kit/stores/Sandbox.h"
#include "kit/system/SearchableIndex.h"
#include "lq/views/RefreshHeader.h"
#include "service/records/VZImageItem.h"
#include "service/records/VZPostDetailItem.h"
#include "tutorial/VZCourseController.h"
#include "ui/lists/VZCourseCell.h"
#include "ui/routes/VZTutorialRoutes.h"
#include "ui/search/VZBaseSearchHeaderView.h"

namespace tuttest {
namespace {

// Builds n posts with consecutive ids from `first`. The first post of a batch is a video whatever
// `type` says, so rows(1, 3) gives video, slide, slide and rows(3, 1) gives a single video. Tests
// of the video mark rely on row 0 being one.
json rows(int first, int n, const char* type = "slide") {
  json list = json::array();
  for (int i = first; i < first + n; ++i)
    list.push_back({{"post_id", i},
                    {"post_type", i == first ? "video" : type},
                    {"post_content", "教程" + std::to_string(i)},
                    {"like_num", 123456},
                    {"comment_num", 7},
                    {"create_time", "2026-12-17 08:00:00"},
                    {"image_info", {{"imageid", "c" + std::to_string(i)}, {"width", 640}, {"height", 480}}}});
  return {{"pool", "post"}, {"sqs", list}};
}

// Sorted, so that a test can compare the whole list without depending on the order in which the
// index hands out its items. The order is that of strings: "course_10" comes before "course_2".
std::vector<std::string> indexed() {
  std::vector<std::string> ids;
  for (const auto& item : kit::SearchableIndex::defaultSearchableIndex().itemsForTests())
    ids.push_back(item.uniqueIdentifier);
  std::sort(ids.begin(), ids.end());
  return ids;
}

class List : public lqtest::LoopbackScreenTest {
 protected:
  // Reachability is shared by the whole process and the paging test leaves it offline, so each
  // test states its own starting point.
  void SetUp() override {
    LoopbackScreenTest::SetUp();
    setOnline(true);
  }
  void TearDown() override {
    // The condition is never true, so the loop runs for the full 0.3 s and late answers are
    // handled while the window still exists.
    lqtest::runUntil([] { return false; }, 0.3);
    LoopbackScreenTest::TearDown();
  }
  // Showing the list sends its first search at once; the answer must already be registered with
  // the service.
  std::shared_ptr<VZCourseController> open() {
    auto list = std::dynamic_pointer_cast<VZCourseController>(VZRoutes::courses());
    show(list);
    return list;
  }
};

// Follows one list through first load, next page, refresh and an offline attempt. Before each step
// the answer for the same path is replaced, so the rows that arrive show which request brought
// them.
TEST_F(List, FirstSearchRefreshAndNextPageWithTheSearchIndex) {
  service.onJson("mapi/search", answer(rows(1, 2)));
  auto list = open();
  ASSERT_TRUE(lqtest::runUntil([&] { return list->dataArray().size() == 2; }, 5));
  const auto first = requestsTo("mapi/search").at(0);
  EXPECT_EQ(first.field("search_key"), "美甲教程 视频教程");
  EXPECT_EQ(first.field("page_index"), "0");
  EXPECT_EQ(first.field("page_size"), "10");
  EXPECT_EQ(first.field("post_type"), "slide");
  // The index is waited for separately, as it need not be filled at the moment the rows appear.
  ASSERT_TRUE(lqtest::runUntil([] { return indexed().size() == 2; }, 5));

  service.onJson("mapi/search", answer(rows(3, 1)));
  list->loadMoreData();
  // Two rows from page 0 and one from page 1 make three: a next page appends.
  ASSERT_TRUE(lqtest::runUntil([&] { return list->dataArray().size() == 3; }, 5));
  EXPECT_EQ(requestsTo("mapi/search").back().field("page_index"), "1");
  ASSERT_TRUE(lqtest::runUntil([] { return indexed().size() == 3; }, 5)) << "appended, nothing removed";

  service.onJson("mapi/search", answer(rows(10, 1)));
  list->loadData();
  // A refresh goes back to page 0 and replaces the rows, so three become one. An appending refresh
  // would give four.
  ASSERT_TRUE(lqtest::runUntil([&] { return list->dataArray().size() == 1; }, 5));
  EXPECT_EQ(requestsTo("mapi/search").back().field("page_index"), "0");
  // Index identifiers are "course_" followed by the post id. Comparing the whole list also shows
  // that the entries of posts 1 to 3 are gone.
  ASSERT_TRUE(lqtest::runUntil([] { return indexed() == std::vector<std::string>{"course_10"}; }, 5))
      << "a refresh empties the index first";

  // Offline, a next page is not asked for.
  setOnline(false);
  // Taken just before the call, because the three earlier searches are counted too.
  const auto sent = service.requestCount("/mapi/search");
  list->loadMoreData();
  EXPECT_EQ(service.requestCount("/mapi/search"), sent);
  EXPECT_EQ(list->dataArray().size(), 1u);
}

TEST_F(List, RowHeightsAndLikeCounts) {
  // With neither size given the post gets no image_info at all, which is a different case from an
  // image whose width is zero.
  auto post = [](std::optional<int64_t> w, std::optional<int64_t> h) {
    auto p = kit::make<VZPostDetailItem>();
    if (w || h) {
      p->image_info = kit::make<VZImageItem>();
      p->image_info->width = w;
      p->image_info->height = h;
    }
    return p;
  };
  // 68 is the height without a picture. At 640 × 480 the picture adds 269.25, which is 480/640 of
  // a width of 359, giving 337.25. A zero width must not be divided by and falls back to 68.
  struct Row {
    const char* name;
    std::shared_ptr<VZPostDetailItem> post;
    double height;
  } heights[] = {
      {"640 × 480", post(640, 480), 337.25},
      {"no size", post(std::nullopt, std::nullopt), 68},
      {"zero width", post(0, 480), 68},
  };
  for (const auto& row : heights) EXPECT_EQ(VZCourseCell::getCoureCellHeight(row.post), row.height) << row.name;
  // The count is cut, not rounded up, and the short form starts above 99999, which is still
  // written out in full.
  struct Count {
    int64_t likes;
    const char* shown;
  } counts[] = {{99999, "99999"}, {123456, "12.3万"}, {0, "0"}};
  for (const auto& c : counts) EXPECT_EQ(VZCourseCell::likeText(c.likes), c.shown) << c.likes;
}

TEST_F(List, RowsVideoMarkOnReuseAndTaps) {
  service.onJson("mapi/search", answer(rows(1, 3)));
  auto list = open();
  ASSERT_TRUE(lqtest::runUntil([&] { return list->dataArray().size() == 3; }, 5));
  auto& table = *list->tableView();
  // The cell is asked for directly instead of through the table's own layout, so the test has to
  // set its frame and lay it out before reading any subview.
  auto video = std::dynamic_pointer_cast<VZCourseCell>(list->cellForRowAtIndexPath(table, {0, 0}));
  ASSERT_TRUE(video);
  video->setFrame({0, 0, 375, VZCourseCell::getCoureCellHeight(list->dataArray()[0])});
  video->layoutSubviews();
  EXPECT_FALSE(video->videoImage()->isHidden());
  EXPECT_EQ(video->videoImage()->frame().size, (kit::Size{47, 47}));
  EXPECT_EQ(video->lblLikeNum()->text(), "12.3万");
  EXPECT_EQ(video->lblCommentNum()->text(), "7");
  // The same cell reused for a tutorial without video.
  video->prepareForReuse();
  // Follows the steps of a reused cell: reset, video flag, content, layout. The mark was visible a
  // moment ago, so a flag that only ever showed it would fail here.
  video->setIsVideo(false);
  video->fillCoureCell(list->dataArray()[1]);
  video->layoutSubviews();
  EXPECT_TRUE(video->videoImage()->isHidden());
  EXPECT_EQ(video->lblContent()->text(), "教程2");

  // Rows count from zero: row 2 holds the third post, whose id 3 becomes the page's jump id as a
  // string.
  list->didSelectRowAtIndexPath(table, {0, 2});
  auto page = std::dynamic_pointer_cast<VZDetailImageTextViewController>(nav->topViewController());
  ASSERT_TRUE(page);
  EXPECT_EQ(page->jumpId(), "3");
  EXPECT_TRUE(page->isShowTabbar());
  // Popped without animation so that the list is on top again before the header tap is judged by
  // what covers it.
  nav->popViewControllerAnimated(false);
  list->searchHeaderTap();
  EXPECT_NE(nav->topViewController(), list) << "the tutorial search entry";
}

TEST_F(List, AMemoryWarningKeepsStoredFiles) {
  const auto kept = std::filesystem::path(kit::Sandbox::caches()) / "kept.json";
  // The stream is a temporary, closed at the end of this statement, so the file is complete on
  // disk before the list opens.
  std::ofstream(kept) << "{}";
  service.onJson("mapi/search", answer(rows(1, 1)));
  auto list = open();
  ASSERT_TRUE(lqtest::runUntil([&] { return list->dataArray().size() == 1; }, 5));
  list->didReceiveMemoryWarning();
  EXPECT_TRUE(std::filesystem::exists(kept));
}

}  // namespace
}  // namespace tuttest
