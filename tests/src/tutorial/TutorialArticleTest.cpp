// The tutorial article at 375 points: block frames, running heights, the author strip.
#include "TutorialTestSupport.h"
#include "foundation/images/UIImage+Extend.h"
#include "kit/controls/Button.h"
#include "kit/controls/ImageView.h"
#include "kit/screens/NavigationController.h"
#include "support/TextMeasuring.h"
#include "tutorial/VZDetaiImageTextBuyView.h"
#include "ui/post/VZContentLikeView.h"

namespace tuttest {
namespace {

// Text is measured with fixed sizes here, so expected heights such as 21 for one line of 17 points
// are exact. The member is constructed before any test body runs, and therefore before a page is
// laid out.
class Article : public TutorialPageTest {
 protected:
  lqtest::FixedTextMeasuring measuring;
};

// Looks at direct subviews only and keeps their order. Strips inside a group's area are therefore
// not counted for the article itself, which is how the test below tells a single link from a
// group.
std::vector<std::shared_ptr<VZDetaiImageTextBuyView>> stripsIn(const kit::View& view) {
  std::vector<std::shared_ptr<VZDetaiImageTextBuyView>> out;
  for (const auto& v : view.subviews())
    if (auto strip = std::dynamic_pointer_cast<VZDetaiImageTextBuyView>(v)) out.push_back(strip);
  return out;
}

TEST_F(Article, BlockFramesAndRunningHeightsAt375Points) {
  serve(tutorialJson());
  auto page = openLoaded();
  auto& content = *page->contentView();
  const double titleBottom = page->titleLabel()->frame().maxY();
  EXPECT_EQ(page->titleLabel()->frame(), (kit::Rect{15, 67 + 11 + 20, 345, 21 + 5})) << "one line of 17 points";

  // Text, then each block 13 below the previous one.
  const auto* text = [&]() -> kit::View* {
    // The article's text is found as the first label with attributed text. The pointer is not an
    // owner: it stays valid as long as the content view keeps the label.
    for (const auto& v : content.subviews())
      if (auto l = std::dynamic_pointer_cast<kit::Label>(v); l && l->attributedText()) return l.get();
    return nullptr;
  }();
  ASSERT_TRUE(text);
  EXPECT_EQ(text->frame().origin.y, titleBottom + 5 + 33 + 13);
  const auto first = content.viewWithTag(100)->frame();
  const auto second = content.viewWithTag(101)->frame();
  // The large picture is scaled to the column: 345 × 400 / 600 = 230. The small one is given the
  // full width of 345 too, but keeps its own height of 100.
  struct Row {
    const char* name;
    kit::Rect frame, expected;
  } rows[] = {
      {"600 × 400 picture", first, {15, text->frame().maxY() + 13, 345, 230}},
      {"200 × 100 picture", second, {15, first.maxY() + 13, 345, 100}},
  };
  for (const auto& row : rows) EXPECT_EQ(row.frame, row.expected) << row.name;

  auto play = content.viewWithTag(200);
  ASSERT_TRUE(play && play->superview());
  const auto still = play->superview()->frame();
  // The still has a 4 to 3 shape, 345 × 3 / 4 = 258.75. The play button is centred in it, in the
  // still's own coordinates: (345 − 47) / 2 = 149 and (258.75 − 47) / 2 = 105.875.
  EXPECT_EQ(still, (kit::Rect{15, second.maxY() + 13, 345, 258.75}));
  EXPECT_EQ(play->frame(), (kit::Rect{149, 105.875, 47, 47}));

  const auto strips = stripsIn(content);
  ASSERT_EQ(strips.size(), 1u) << "the url block";
  EXPECT_EQ(strips[0]->frame(), (kit::Rect{15, still.maxY() + 13, 345, 63}));
  EXPECT_EQ(strips[0]->priceLabel()->text(), "￥12.00");
  // The group: its heading, then its area 25 below with three strips.
  std::shared_ptr<kit::View> area;
  // The area carries no tag here, so it is recognised as the subview that directly holds three
  // strips.
  for (const auto& v : content.subviews())
    if (stripsIn(*v).size() == 3) area = v;
  ASSERT_TRUE(area);
  // Three strips of 63 make 189. Their own frames start from 0 again, as they are relative to the
  // area.
  EXPECT_EQ(area->frame(), (kit::Rect{15, strips[0]->frame().maxY() + 13 + 25, 345, 189}));
  const auto group = stripsIn(*area);
  EXPECT_EQ(group[1]->frame(), (kit::Rect{0, 63, 345, 63}));
  EXPECT_EQ(group[2]->frame(), (kit::Rect{0, 126, 345, 63}));
  EXPECT_EQ(group[1]->priceLabel()->text(), "") << "an empty price shows none";
  EXPECT_EQ(group[0]->priceLabel()->text(), "￥3.50");

  // The second video, the unknown block's 13 points, then 38 to the recommendation box.
  const auto secondVideo = content.viewWithTag(201)->superview()->frame();
  EXPECT_EQ(secondVideo.origin.y, area->frame().maxY() + 13);
  EXPECT_EQ(page->recommendView()->frame(), (kit::Rect{15, secondVideo.maxY() + 13 + 38, 345, 104}));
  // From here each part is placed from the end of the one before: the content, the likers 10 below
  // it, the comment table directly after them, and 10 more at the end of the scroll area. A
  // changed block height therefore moves all of them.
  EXPECT_EQ(content.frame().size.height, page->recommendView()->frame().maxY() + 40);
  EXPECT_EQ(page->contentLikeView()->frame().origin.y, content.frame().size.height + 10);
  const auto table = page->commentTableView()->frame();
  EXPECT_EQ(table.origin.y, page->contentLikeView()->frame().maxY());
  EXPECT_EQ(page->scrollView()->contentSize().height, table.maxY() + 10);
}

TEST_F(Article, TitleLinesAndATutorialWithoutBlocks) {
  json tutorial = tutorialJson();
  tutorial["post_content"]["slide"] = json::array();
  // Twenty-one characters: at 17 points each, twenty take 340 of the 345 available, and the last
  // one wraps.
  tutorial["post_content"]["title"] = "一二三四五六七八九十一二三四五六七八九十一";
  serve(tutorial);
  auto page = openLoaded();
  const auto title = page->titleLabel()->frame();
  EXPECT_EQ(title.size.height, 2 * 21 + 5) << "two lines of 17 points";
  // The 76 is made of the 5 + 33 below the title and the 38 above the recommendation box. With no
  // blocks, no gap of 13 is added.
  EXPECT_EQ(page->recommendView()->frame().origin.y, title.maxY() + 76);
}

TEST_F(Article, FollowButtonImagesByFollowType) {
  // A null normal name demands that the button shows no image, as for type 5, which lies outside 0
  // to 3. A null highlighted name only means that this state is not checked.
  struct Row {
    int64_t followType;
    const char* normal;
    const char* highlighted;
  } rows[] = {
      {0, "3tagDetailFellowNormal@2x", "3tagDetailFellowHit@2x"},
      {1, "3tagDetailFellowNormal@2x", "3tagDetailFellowHit@2x"},
      {2, "3tagDetailFellowed@2x", nullptr},
      {3, "3tagDetailFellowed@2x", nullptr},
      {5, nullptr, nullptr},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.followType);
    serve(tutorialJson(88, row.followType));
    auto page = openLoaded();
    const auto& button = *page->fellowButton();
    EXPECT_EQ(button.frame(), (kit::Rect{375 - 15 - 68, 21, 68, 28}));
    const auto same = [](const kit::ImagePtr& shown, const char* name) {
      if (!name) return !shown;
      const auto expected = resourceImage(name, "png");
      return shown && expected && kit::pngRepresentation(*shown) == kit::pngRepresentation(*expected);
    };
    EXPECT_TRUE(same(button.imageForState(kit::ControlStateNormal), row.normal));
    if (row.highlighted) {
      EXPECT_TRUE(same(button.imageForState(kit::ControlStateHighlighted), row.highlighted));
    }
  }
}

TEST_F(Article, AuthorStripAndTheAvatarTapAfterTheLoad) {
  serve(tutorialJson());
  // The tutorial's answer is held back, so the page is opened with open() and the wait for a
  // complete load comes later, once the answer has been released.
  service.hold("mapi/get_post_info");
  auto page = open();
  page->onUserHeaderBtnClick();
  EXPECT_EQ(nav->viewControllers().size(), 1u) << "nothing before the tutorial arrived";
  service.unhold("mapi/get_post_info");
  service.releaseAll("mapi/get_post_info");
  ASSERT_TRUE(lqtest::runUntil([&] { return commentsShown(*page); }, 10));
  EXPECT_EQ(page->userNameLabel()->text(), "花花老师");
  EXPECT_EQ(page->userSignatureLabel()->text(), "爱美甲");
  EXPECT_EQ(page->userInfoView()->frame(), (kit::Rect{0, 0, 375, 67}));
  page->onUserHeaderBtnClick();
  EXPECT_EQ(nav->viewControllers().size(), 2u) << "the author's page";
}

}  // namespace
}  // namespace tuttest
