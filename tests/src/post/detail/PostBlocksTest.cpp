// The blocks of a post's page: text and author bar, pictures, the likers' strip.
#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "foundation/values/VZStringUtil.h"
#include "foundation/views/VZFont.h"
#include "kit/controls/Button.h"
#include "kit/controls/ImageView.h"
#include "kit/controls/Label.h"
#include "kit/core/RunLoop.h"
#include "kit/lists/CollectionView.h"
#include "kit/lists/ScrollView.h"
#include "post/detail/VZContentPostView.h"
#include "post/detail/VZContentUserInfoView.h"
#include "post/detail/VZDetailContentView.h"
#include "post/detail/VZPostLikeView.h"
#include "service/records/VZEvalutionItem.h"
#include "service/records/VZFansItem.h"
#include "service/records/VZImageItem.h"
#include "service/records/VZNewPostDetail1Item.h"
#include "service/records/VZShopProfileItem.h"
#include "service/records/VZUserInfoItem.h"
#include "service/session/GlobalDataModel.h"
#include "support/TestEnvironment.h"
#include "ui/controls/VZContentEvatuationView.h"
#include "ui/controls/VZFeedViews.h"
#include "ui/lists/VScrollView.h"
#include "ui/post/VZContentLikeView.h"
#include "ui/post/VZContentTagView.h"

namespace {

template <class V>
std::shared_ptr<V> makeView(const kit::Rect& frame) {
  // Making the object and giving it a frame are two steps; the tests lay a view out and read its
  // subviews after both.
  auto v = kit::make<V>();
  v->initWithFrame(frame);
  return v;
}

// Sets the kind alone. A topic title has to be added by the test, so a row without one also covers
// a post whose title is unset.
std::shared_ptr<VZNewPostDetail1Item> post(const std::string& type = "post") {
  auto p = kit::make<VZNewPostDetail1Item>();
  p->post_type = type;
  return p;
}

// The sizes are taken as given, zero and negative ones too, which the picture test uses for sizes
// that cannot be drawn. The id is the same for each picture, so it cannot tell two of them apart.
std::shared_ptr<VZImageItem> picture(int64_t width, int64_t height) {
  auto image = kit::make<VZImageItem>();
  image->setImageid(std::string("i"));
  image->width = width;
  image->height = height;
  return image;
}

// Measures in the 15 point app font at a width of 345, with no limit on the height, and rounds up.
// A post with a topic and a text expects the sum of two results, each rounded by itself, so
// rounding the sum instead could differ by one.
double measured15(const std::string& text) {
  return std::ceil(VZStringUtil::getSizeWith(text, vzfont::appFont(15), {345, DBL_MAX}).height);
}

TEST(PostTextView, CutsAtTheDollarAndReservesTheTopicLine) {
  // The text ends before the dollar: "abc$xyz" shows "abc", and "$abc" shows nothing and takes no
  // height. A blank text stays in the label but reserves no height. Spaces are taken out of a
  // topic title, so "a b" becomes "[话题]ab", and its line is reserved even when the text is absent.
  struct Row {
    const char* name;
    const char* type;
    std::optional<std::string> text;
    const char* topicTitle;
    std::string shown;
    double height;
    const char* topicShown;
  } rows[] = {
      {"dollar inside", "post", "abc$xyz", nullptr, "abc", measured15("abc"), nullptr},
      {"dollar first", "post", "$abc", nullptr, "", 0, nullptr},
      {"blank text", "plot", "  ", nullptr, "  ", 0, nullptr},
      {"topic with a blank text", "topic", std::nullopt, "a b", "", measured15("[话题]ab"), "[话题]ab"},
      {"topic and text", "topic", "美甲", "秋 冬", "美甲", measured15("[话题]秋冬") + measured15("美甲"), "[话题]秋冬"},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    auto p = post(row.type);
    if (row.topicTitle) p->topic_title = row.topicTitle;
    // The height is computed without a view, and the view below gets its frame from the same
    // number, so the two have to agree on the cut and on the topic line.
    EXPECT_EQ(VZDetailContentView::heightForDetailContent(row.text, p), row.height);
    auto view = makeView<VZDetailContentView>({0, 0, 375, row.height + 20});
    view->fillDetailContent(row.text, p);
    view->layoutIfNeeded();
    EXPECT_EQ(view->lblContent()->text(), row.shown);
    EXPECT_EQ(view->lblTopic()->isHidden(), std::string(row.type) != "topic");
    if (std::string(row.type) == "topic") {
      EXPECT_EQ(view->lblTopic()->text(), row.topicShown);
      // The gap of 4 belongs to the layout and not to the computed height, which the last row
      // expects to be just the two measured texts.
      EXPECT_EQ(view->lblContent()->frame().origin.y, view->lblTopic()->frame().maxY() + 4);
    }
    // The blank row does not come in here, as its shown text is two spaces and not an empty
    // string.
    if (row.shown.empty()) {
      EXPECT_EQ(view->lblContent()->frame().size.height, 0);
    }
  }
}

TEST(PostAuthorBar, FollowButtonByViewerAndAuthor) {
  auto& gdm = *GlobalDataModel::sharedInstance();
  auto user = kit::make<VZUserInfoItem>();
  user->user_id = 8;
  user->setUser_nick(std::string("花花"));
  user->follow_type = 2;
  // The button is hidden just when the viewer's id equals the author's, 8. A logged-out viewer
  // still sees it.
  struct Row {
    const char* name;
    std::optional<std::string> viewer;
    bool hidden;
  } rows[] = {{"logged out", std::nullopt, false}, {"another author", "9", false}, {"own post", "8", true}};
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    // The id and the session sit in a shared object that outlives the row, so both are set each
    // time, also to nothing. The bar is filled after that, since it has to see the new viewer.
    gdm.setUserId(row.viewer);
    gdm.setUserSession(row.viewer ? std::optional<std::string>("s") : std::nullopt);
    auto bar = makeView<VZContentUserInfoView>({0, 64, 375, 66});
    bar->fillUserInfo(user);
    bar->layoutIfNeeded();
    EXPECT_EQ(bar->followBtn()->isHidden(), row.hidden);
    EXPECT_EQ(bar->lblName()->text(), "花花");
    EXPECT_EQ(bar->lblInfo()->text(), "") << "a missing signature leaves the label empty";
    // The button keeps 15 from the right edge: 375 - 15 - 68 puts its left side at 292.
    EXPECT_EQ(bar->followBtn()->frame(), (kit::Rect{375 - 15 - 68, 21, 68, 28}));
  }
}

// Keeps the values in the order they arrive, so comparing the whole list also shows that a tap was
// reported once and not twice.
class Recorder : public VZContentPostViewDelegate, public VZContenTagViewDelegate, public VZContentLikeViewDelegate {
 public:
  void onPostImageSelected(int64_t index) override { selected.push_back(index); }
  void onTagTapped(const std::string& tag) override { tags.push_back(tag); }
  void onShareClick() override { ++shares; }
  void onLikeListClick() override { ++likeLists; }
  std::vector<int64_t> selected;
  std::vector<std::string> tags;
  int shares = 0, likeLists = 0;
};

TEST(PostPictureBlock, HeightsCellsAndTaps) {
  EXPECT_EQ(VZContentPostView::getAllPostImageHeight({}), 0);
  // Scaled to a width of 345, a 1080 by 1440 picture is 345 * 1440 / 1080 = 460 high. One gives
  // 498 and two give 966: each picture adds 460 + 8, on top of a fixed 30. An empty list gives 0,
  // without the 30.
  EXPECT_EQ(VZContentPostView::getAllPostImageHeight({picture(1080, 1440)}), 498);
  EXPECT_EQ(VZContentPostView::getAllPostImageHeight({picture(1080, 1440), picture(1080, 1440)}), 966);
  EXPECT_EQ(VZContentPostView::getPostImageHeightByImageItem(picture(300, 200).get()), 230) << "enlarged to 345";
  // A width or height of zero or below counts as no size, so the picture gets a height of 0 and no
  // scaling is tried.
  for (auto bad : {picture(0, 100), picture(100, 0), picture(-5, 10)}) {
    EXPECT_FALSE(VZContentPostView::hasSize(bad.get()));
    EXPECT_EQ(VZContentPostView::getPostImageHeightByImageItem(bad.get()), 0);
  }

  const std::vector<std::shared_ptr<VZImageItem>> three = {picture(1080, 1440), picture(600, 300), picture(900, 900)};
  // The frame is as high as all three pictures together, so that each cell is visible and
  // visibleCells can be used to count them.
  auto view = makeView<VZContentPostView>({0, 0, 375, VZContentPostView::getAllPostImageHeight(three)});
  auto recorder = std::make_shared<Recorder>();
  view->setDelegate(recorder);
  // The order matters: the clock makes the delayed reload due, the run loop carries it out, and
  // then the outer view is laid out before the collection inside it.
  auto settle = [&] {
    lqtest::clock().advance(0.5);
    kit::RunLoop::main().runPending();
    view->layoutIfNeeded();
    view->postImageColleciontView()->layoutIfNeeded();
  };
  // Starting from a list of one gives the check after the second fill a known old count to find.
  view->fillObject({picture(600, 300)});
  settle();
  ASSERT_EQ(view->postImageColleciontView()->visibleCells().size(), 1u);
  view->fillObject(three);
  view->postImageColleciontView()->layoutIfNeeded();
  EXPECT_EQ(view->postImageColleciontView()->visibleCells().size(), 1u) << "the new list waits for the reload";
  settle();
  ASSERT_EQ(view->postImageColleciontView()->visibleCells().size(), 3u);
  auto first = view->postImageColleciontView()->layoutAttributesForItemAtIndexPath({0, 0});
  ASSERT_TRUE(first);
  EXPECT_EQ(first->frame.origin.x, 15);
  EXPECT_EQ(first->frame.size, (kit::Size{345, 460}));
  auto third = view->postImageColleciontView()->layoutAttributesForItemAtIndexPath({0, 2});
  ASSERT_TRUE(third);
  EXPECT_EQ(third->frame.origin.x, 15) << "one column";
  EXPECT_TRUE(view->postImageColleciontView()->tapItemForTests({0, 2}));
  // The delegate gets the item's position in the list, 2 for the third picture.
  EXPECT_EQ(recorder->selected, std::vector<int64_t>{2});
}

std::vector<std::shared_ptr<VZFansItem>> likers(int n) {
  std::vector<std::shared_ptr<VZFansItem>> out;
  // Each liker gets its own picture name, "a0", "a1" and so on, and no other field.
  for (int i = 0; i < n; ++i) {
    auto fan = kit::make<VZFansItem>();
    fan->userInfo = kit::make<VZUserInfoItem>();
    fan->userInfo->setUser_image(std::string("a") + std::to_string(i));
    out.push_back(fan);
  }
  return out;
}

TEST(PostLikersStrip, RingsAndEllipsis) {
  auto strip = makeView<VZPostLikeView>({0, 0, 375, 90});
  EXPECT_EQ(strip->nameLabel()->text(), "我们也喜欢Ta");
  struct Case {
    int count;
    size_t views;
    double border;
  } cases[] = {{6, 6, 0.5}, {5, 5, 1}};
  // The same strip is filled twice, six likers and then five, so the second count also proves that
  // the old rings were removed and not added to.
  for (const auto& c : cases) {
    strip->setLikeData(likers(c.count));
    const auto views = strip->scrollView()->subviews();
    ASSERT_EQ(views.size(), c.views) << c.count;
    EXPECT_EQ(views[0]->layer()->borderWidth(), c.border);
    // Rings start at 7 and are 50 apart, which puts the fifth at 207.
    EXPECT_EQ(views[4]->frame().origin.x, 7 + 50 * 4);
    // With more than five likers the sixth view is the ellipsis, 22 by 4 and starting at 375 - 39
    // = 336, and not another ring.
    if (c.count > 5) {
      EXPECT_EQ(views[5]->frame(), (kit::Rect{375 - 39, 18, 22, 4}));
    }
  }
}

}  // namespace
