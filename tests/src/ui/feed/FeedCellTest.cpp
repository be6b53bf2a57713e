/*
 * Fills feed cells with made-up posts and compares their frames and texts with what the list
 * expects. filledCell does the common work: it fills the cell, sizes it to the row height the post
 * reports and lays it out, so a card that ends above or below its row shows at the bottom bar.
 * Picture, title and row height are tied together by one sum, and the same post is then laid out
 * in the collection waterfalls' cell as well. The other tests cover the nick line, clearing on
 * reuse and the delegate's part in taps.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <tuple>
#include <vector>

#include "foundation/images/VZCustomImageView.h"
#include "kit/controls/ImageView.h"
#include "kit/controls/Label.h"
#include "lq/images/ImageCache.h"
#include "lq/views/WaterfallGridView.h"
#include "src/ui/feed/FeedTestSupport.h"
#include "support/ServiceEnvironment.h"
#include "support/TestEnvironment.h"
#include "support/TextMeasuring.h"
#include "ui/feed/VZFeedCell.h"
#include "ui/lists/VZPostWaterFlowCell.h"

namespace {

// The base delegate has a body for its operation, since a test below creates it directly, so only
// the tap needs overriding.
struct Recorder : VZFeedCellDelegate {
  int taps = 0;
  void onBottomViewClick(const std::shared_ptr<kit::Object>&) override { ++taps; }
};

std::shared_ptr<lq::WaterfallGridView> grid() {
  auto g = kit::make<lq::WaterfallGridView>();
  g->initWithFrame({0, 0, 320, 480});
  return g;
}

// The frame is set after the fill and takes its height from the post, the same source the list
// uses. Laying out with the empty starting frame would give the checks nothing to compare.
std::shared_ptr<VZFeedCell> filledCell(const std::shared_ptr<VZPostDetailItem>& post, double width) {
  auto cell = kit::make<VZFeedCell>();
  cell->initWithFrame({});
  cell->setUp();
  auto g = grid();
  cell->fillCellWithObject(*g, post, 0);
  cell->setFrame({0, 0, width, post->getRowHeight(width)});
  cell->layoutIfNeeded();
  return cell;
}

TEST(FeedCell, TheCardEndsAtTheRowHeightTheListReserves) {
  lqtest::FixedTextMeasuring measuring;
  struct Row {
    const char* name;
    int64_t width, height;
    std::optional<std::string> text;
    double picture;
  };
  // A picture wider than the column is scaled to it: 900 * 150 / 600 = 225, and 300 * 150 / 600 =
  // 75. A narrower one is not blown up, so 100 x 80 stays 80 high instead of becoming 120.
  const std::vector<Row> rows = {
      {"600 x 900 at 150", 600, 900, "美甲", 225},
      {"100 x 80 keeps its height", 100, 80, "美甲", 80},
      {"no text", 600, 900, std::nullopt, 225},
      {"blank before the dollar", 600, 300, " $折扣", 75},
      {"three letters and a dollar", 600, 300, "abc$def", 75},
      {"16 characters", 600, 300, "一二三四五六七八九十一二三四五六", 75},
  };
  for (const auto& row : rows) {
    auto post = feedtest::post(1, row.width, row.height, row.text);
    auto cell = filledCell(post, 150);
    const double rowHeight = post->getRowHeight(150);
    EXPECT_DOUBLE_EQ(cell->postImageView()->frame().size.height, row.picture) << row.name;
    EXPECT_DOUBLE_EQ(cell->bottomView()->frame().maxY(), rowHeight) << row.name;
    EXPECT_DOUBLE_EQ(VZFeedCell::rowHeightForObject(post, 150), rowHeight) << row.name;
    const double title = VZFeedCell::heightForTitle(post->post_content(), 150);
    // The fixed part below the picture is 67.5, and a title brings its own height and a gap of
    // 7.5. Without text a 225 point picture makes a row of 292.5. A change to the card's spacing
    // has to be made in the cell's layout and in the row height together.
    EXPECT_DOUBLE_EQ(rowHeight, row.picture + title + 67.5 + (title > 0 ? 7.5 : 0)) << row.name;
  }
  // The title is measured on its first 15 characters: a 16th changes nothing.
  EXPECT_DOUBLE_EQ(VZFeedCell::heightForTitle(std::string("一二三四五六七八九十一二三四五六"), 150),
                   VZFeedCell::heightForTitle(std::string("一二三四五六七八九十一二三四五"), 150));
  // The title also ends at the first dollar sign, so "abc$def" is measured as "abc".
  EXPECT_DOUBLE_EQ(VZFeedCell::heightForTitle(std::string("abc$def"), 150),
                   VZFeedCell::heightForTitle(std::string("abc"), 150));
}

TEST(FeedCell, ADeletedPictureShowsItsNoticeUnlessTheAuthorHasANick) {
  struct Row {
    std::optional<std::string> imageid, nick;
    std::string shown;
  };
  // The notice needs both an empty image id and a missing nick. As soon as there is a nick, it is
  // shown whether or not the picture is gone.
  for (const Row& row : {Row{"", std::nullopt, "图片已被删除"}, Row{"", "小美", "小美"}, Row{"img", "小美", "小美"}}) {
    auto cell = filledCell(feedtest::post(1, 600, 900, "美甲", row.nick, row.imageid), 150);
    EXPECT_EQ(cell->lblUserName()->text(), row.shown);
  }
  auto cell = filledCell(feedtest::post(1), 150);
  // Read before the reuse, so that the empty text afterwards shows a real clearing.
  EXPECT_EQ(cell->lblLikeNum()->text(), "12");
  cell->prepareForReuse();
  EXPECT_EQ(cell->lblUserName()->text(), "");
  EXPECT_EQ(cell->lblLikeNum()->text(), "");
}

TEST(FeedCell, TheAuthorBarReachesTheDelegateOnlyOutsideSelectionMode) {
  auto cell = filledCell(feedtest::post(1), 150);
  auto recorder = std::make_shared<Recorder>();
  cell->setDelegate(recorder);
  // This calls the handler directly, without a touch. Selection mode blocks taps at the bar
  // itself, so it is checked on the bar's interaction flag and not by calling the handler again.
  cell->onBottomTapped();
  EXPECT_EQ(recorder->taps, 1);
  cell->setIsSelected(true);
  EXPECT_FALSE(cell->bottomView()->isUserInteractionEnabled()) << "the bar takes no taps in selection mode";
  EXPECT_FALSE(cell->selectView()->isHidden());
  cell->setIsSelected(false);
  EXPECT_TRUE(cell->bottomView()->isUserInteractionEnabled());

  auto silent = filledCell(feedtest::post(2), 150);
  silent->setDelegate(std::make_shared<VZFeedCellDelegate>());
  silent->onBottomTapped();  // a delegate without the operation: nothing happens
}

// The feed's cell and the collection waterfalls' cell draw one card: a post is laid out alike in
// both, ending at the row height its list reserves.
TEST(FeedCell, BothPostCellsLayAPostOutAlike) {
  lqtest::FixedTextMeasuring measuring;
  // The title pushes everything below it down, so the cells are compared both with it and without
  // it.
  for (const auto& text : {std::optional<std::string>("美甲"), std::optional<std::string>()}) {
    auto post = feedtest::post(1, 600, 900, text);
    const double height = post->getRowHeight(150);
    auto feed = filledCell(post, 150);
    auto flow = kit::make<VZPostWaterFlowCell>();
    // This cell has its final size before it is filled, while the feed's cell gets it afterwards.
    // The order must not matter to the result.
    flow->initWithFrame({0, 0, 150, height});
    flow->fillPostWaterFlowData(post);
    flow->layoutIfNeeded();
    // The list holds plain pointers, which stay valid because both cells live until the end of the
    // round.
    for (const auto& [name, a, b] : std::vector<std::tuple<const char*, kit::View*, kit::View*>>{
             {"picture", feed->postImageView().get(), flow->postImageView().get()},
             {"badge", feed->baskImageView().get(), flow->baskImageView().get()},
             {"like icon", feed->likeImageView().get(), flow->likeImageView().get()},
             {"hairline", feed->lineView().get(), flow->lineView().get()},
             {"author bar", feed->bottomView().get(), flow->bottomView().get()},
             {"avatar", feed->headImageView().get(), flow->headImageView().get()},
             {"nick", feed->lblUserName().get(), flow->lblUserName().get()}}) {
      EXPECT_EQ(a->frame(), b->frame()) << name << (text ? " with text" : " without text");
    }
    // Without a text the label's frame is left open; only its string is still compared below.
    if (text) {
      EXPECT_EQ(feed->lblContent()->frame(), flow->lblContent()->frame());
    }
    EXPECT_DOUBLE_EQ(flow->bottomView()->frame().maxY(), height);
    for (const auto& [a, b] : {std::pair{feed->lblUserName(), flow->lblUserName()},
                               {feed->lblLikeNum(), flow->lblLikeNum()},
                               {feed->lblCreateTime(), flow->lblCreateTime()},
                               {feed->lblContent(), flow->lblContent()}})
      EXPECT_EQ(a->text(), b->text());
  }
}

}  // namespace
