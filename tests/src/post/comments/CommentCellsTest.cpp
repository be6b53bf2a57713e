// The comment cells: the floor row-height rule, the reply line's colours, the deleted floor, the
// picture grid opening the photo browser, and the simple comment row.
#include <gtest/gtest.h>

#include "CommentTestSupport.h"
#include "foundation/views/UIColor+Hex.h"
#include "kit/controls/Button.h"
#include "kit/controls/ImageView.h"
#include "kit/controls/Label.h"
#include "kit/lists/CollectionView.h"
#include "kit/lists/TableView.h"
#include "kit/text/AttributedString.h"
#include "lq/views/PhotoBrowser.h"
#include "post/comments/VZDetailCommentCell.h"
#include "service/VZInterface.h"
#include "service/records/VZCommentChildrenItem.h"
#include "service/records/VZCommentInfoItem.h"
#include "support/TestEnvironment.h"
#include "support/TestWindow.h"
#include "support/TextMeasuring.h"
#include "ui/post/VZCommentFirstLevelCell.h"
#include "ui/post/VZCommentSecondLevelCell.h"
#include "ui/post/VZCommentSelecedImageCell.h"

namespace posttest {
namespace {

using nlohmann::json;

// The cell is built outside a table, so a test that reads frames must set the cell's frame and run
// its layout itself, as a table would.
std::shared_ptr<VZCommentFirstLevelCell> floorCell() {
  auto cell = kit::make<VZCommentFirstLevelCell>();
  cell->initWithStyle(kit::TableViewCellStyle::Default, "NewCOmmentVCfirstCellReuse");
  return cell;
}

// With the fixed measurer at one point per point of font size, a line of font 14 is 14 high and
// a Chinese character 14 wide: "好看" takes one line.
TEST(CommentCells, FloorRowHeightRule) {
  // The first factor is the width of a Latin letter per point of font size: 0.5 × 14 gives the 7
  // points counted below. Fixing it keeps the heights independent of the fonts installed.
  lqtest::FixedTextMeasuring fixed(0.5, 1.0);
  const std::string twoLines(30, 'x');  // 30 × 7 = 210 points: one line at 295, two at 200
  // Heights are written as sums so that a failure shows which part moved. The plain text floor is
  // 60 + 14 + 10 + 19 = 103, and the picture and reply rows build on that 103. In the 280 wide
  // row, 210 points of text exceed 280 - 75 = 205, so the text wraps and counts 28 instead of 14.
  // The deleted floor stays at 112 although it carries four pictures and a reply.
  struct Row {
    const char* name;
    json floor;
    double width;
    double height;
  } rows[] = {
      {"text only", floorJson(1, "好看"), 375, 60 + 14 + 10 + 19},
      {"four pictures add two rows", floorJson(1, "好看", 4), 375, 103 + 132},
      {"a reply adds its line + 35", floorJson(1, "好看", 0, json::array({reply(2, "乙", "楼主", "谢谢")})), 375,
       103 + 14 + 35},
      {"a reply with a picture adds its line + 20 + 71",
       floorJson(1, "好看", 0, json::array({reply(2, "乙", "楼主", "谢谢", 1)})), 375, 103 + 14 + 20 + 71},
      {"the text measured within W - 75", floorJson(1, twoLines), 280, 60 + 28 + 10 + 19},
      {"a deleted floor", floorJson(1, "好看", 4, json::array({reply(2, "乙", "楼主", "谢谢")}), 1), 375, 112},
  };
  for (const auto& row : rows) {
    EXPECT_EQ(VZCommentFirstLevelCell::rowHeight(floorItem(row.floor), row.width), row.height) << row.name;
  }
  // The status is cleared on the parsed record, so everything else equals the first row, which is
  // 103 high. The 112 can therefore only come from the absent status.
  auto missing = floorItem(floorJson(1, "好看"));
  missing->comment_info->comment_status.reset();
  EXPECT_EQ(VZCommentFirstLevelCell::rowHeight(missing, 375), 112) << "a missing status is a deleted floor";
}

// Ranges count characters, not UTF-8 bytes: in the first row {4, 4} covers the four characters of
// the answered nick, which take 12 bytes. The last run starts at the blank before the colon, so
// {8, 4} is blank, colon and two characters of text. Without an answered nick the accent run drops
// out and the tail moves up to {4, 3}.
TEST(CommentCells, ReplyLineInFourColourRuns) {
  const auto accent = colorWithHex(0xFF4770), grey = colorWithHex(0x797878);
  struct Row {
    const char* name;
    json reply;
    std::string text;
    std::vector<std::pair<kit::Range, kit::Color>> runs;
  } rows[] = {
      {"two nicks",
       reply(1, "小美", "花花的店", "谢谢"),
       "小美回复花花的店 ：谢谢",
       {{{0, 2}, accent}, {{2, 2}, grey}, {{4, 4}, accent}, {{8, 4}, grey}}},
      {"a missing answered nick",
       reply(1, "小美", "", "好"),
       "小美回复 ：好",
       {{{0, 2}, accent}, {{2, 2}, grey}, {{4, 3}, grey}}},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    // A reply record is obtained by parsing a whole floor and taking its first child, the same
    // shape the cell gets from a floor's reply list.
    auto item = floorItem(floorJson(1, "x", 0, json::array({row.reply})));
    auto cell = kit::make<VZCommentSecondLevelCell>();
    cell->initWithStyle(kit::TableViewCellStyle::Default, "SecondCell");
    cell->fillSecondCellWith((*item->comment_info->children)[0]);
    const auto& shown = cell->replyOfContentLable()->attributedText();
    ASSERT_TRUE(shown);
    EXPECT_EQ(shown->string(), row.text);
    // Colours are compared position by position, so two touching grey runs pass whether the string
    // stores them as one run or two.
    for (const auto& [range, colour] : row.runs) {
      for (int64_t i = range.location; i < range.location + range.length; ++i)
        EXPECT_EQ(shown->attributesAt(i).foregroundColor, colour) << "at " << i;
    }
  }
}

// Zero and seven pictures take the two sides of the placing rule. Without pictures the time sits 5
// under the text line; with them it sits 15 above the bottom of the grid, beside the last
// pictures.
TEST(CommentCells, ReplyRowPlacesItsTimeByItsPictures) {
  lqtest::FixedTextMeasuring fixed(0.5, 1.0);
  for (int pictureCount : {0, 7}) {
    SCOPED_TRACE(pictureCount);
    auto item = floorItem(floorJson(1, "x", 0, json::array({reply(1, "乙", "楼主", "谢谢", pictureCount)})));
    const auto& r = (*item->comment_info->children)[0];
    auto cell = kit::make<VZCommentSecondLevelCell>();
    cell->initWithStyle(kit::TableViewCellStyle::Default, "SecondCell");
    cell->fillSecondCellWith(r);
    // The height comes from the row rule for the same width, so rule and layout are checked
    // together. Layout must run before the frames are read.
    cell->setFrame({0, 0, 303, VZCommentSecondLevelCell::replyRowHeight(r, 303)});
    cell->layoutIfNeeded();
    const auto line = cell->replyOfContentLable()->frame();
    const auto grid = cell->imageCollecView()->frame();
    const auto time = cell->replyTimeLabel()->frame();
    EXPECT_EQ(grid.size.height, pictureCount == 7 ? 183 : 0);
    EXPECT_EQ(time.maxX(), 303 - 6) << "at the right edge";
    EXPECT_EQ(time.origin.y, pictureCount == 7 ? grid.maxY() - 15 : line.maxY() + 5);
  }
}

TEST(CommentCells, ADeletedFloorAfterAVisibleOneOffersNoReplyOrReport) {
  auto cell = floorCell();
  // The visible floor goes first to leave a reply label, a report title and a reply row in the
  // cell. On a fresh cell the empty values expected further down would prove nothing.
  cell->fillCellWith(floorItem(floorJson(1, "好看", 2, json::array({reply(2, "乙", "楼主", "谢谢")}))));
  EXPECT_EQ(cell->replyLabel()->text(), "回复");
  EXPECT_EQ(cell->reportButton()->titleForState(kit::ControlStateNormal), "举报");
  EXPECT_EQ(cell->replyTableView()->numberOfRowsInSection(0), 1);
  cell->prepareForReuse();
  // The deleted floor still brings two pictures and a reply, so what is hidden below is hidden
  // because of the status and not for want of data.
  cell->fillCellWith(floorItem(floorJson(5, "删掉的", 2, json::array({reply(6, "乙", "楼主", "谢谢")}), 1)));
  cell->setFrame({0, 0, 375, 112});
  cell->layoutIfNeeded();
  EXPECT_FALSE(cell->deleBackView()->isHidden());
  EXPECT_EQ(cell->deleteLabel()->text(), "该楼内容已被删除!");
  // The box starts at 52 and is 375 - 67 = 308 wide, so it ends at 360 and leaves 15 at the right.
  EXPECT_EQ(cell->deleBackView()->frame(), (kit::Rect{52, 55, 375 - 67, 33}));
  EXPECT_EQ(cell->replyLabel()->text(), "");
  EXPECT_FALSE(cell->reportButton()->titleForState(kit::ControlStateNormal));
  EXPECT_EQ(cell->contentOfCommentLabel()->text(), "");
  EXPECT_TRUE(cell->replyTableView()->isHidden());
  EXPECT_TRUE(cell->commentImageCollecView()->isHidden());
  EXPECT_EQ(cell->nameLabel()->text(), "楼主") << "the header line stays";
}

// Counts header and report taps, but keeps the index of each reply tap, because the test must tell
// which reply was passed on.
class Taps : public VZCommentFirstLevelCellDelegate {
 public:
  void commentCellHeaderTapWithCommentItem(const std::shared_ptr<VZNewCommentItem>&) override { ++header; }
  void replySecondaryCommentWithCommentItem(const std::shared_ptr<VZNewCommentItem>&, int64_t i) override {
    replies.push_back(i);
  }
  void reportOfCommentFirstLevelWithCommentItem(const std::shared_ptr<VZNewCommentItem>&) override { ++reports; }
  int header = 0, reports = 0;
  std::vector<int64_t> replies;
};

TEST(CommentCells, TapsReachTheDelegateOnlyWhenOneIsSet) {
  auto cell = floorCell();
  cell->fillCellWith(
      floorItem(floorJson(1, "好看", 0, json::array({reply(2, "乙", "楼主", "a"), reply(3, "丙", "乙", "b")}))));
  // With no delegate set these three calls must do nothing. The counts of exactly one at the end
  // also show that they are not delivered later.
  cell->headerTap();
  cell->reportAction();
  cell->didSelectRowAtIndexPath(*cell->replyTableView(), {0, 1});
  auto taps = std::make_shared<Taps>();
  cell->setDelegate(taps);
  cell->headerTap();
  cell->reportAction();
  // Row 1 is the second reply, and the delegate gets that zero-based position, not the reply's id
  // 3.
  cell->didSelectRowAtIndexPath(*cell->replyTableView(), {0, 1});
  EXPECT_EQ(taps->header, 1);
  EXPECT_EQ(taps->reports, 1);
  EXPECT_EQ(taps->replies, std::vector<int64_t>{1});
}

TEST(CommentCells, APictureOpensTheBrowserAtItsIndexWithEveryPictureOfTheFloor) {
  auto screen = kit::make<kit::ViewController>();
  screen->init();
  auto window = lqtest::keyWindow(screen);
  auto cell = floorCell();
  auto item = floorItem(floorJson(1, "好看", 4));
  cell->fillCellWith(item);
  cell->setFrame({0, 64, 375, VZCommentFirstLevelCell::rowHeight(item, 375)});
  screen->view()->addSubview(cell);
  // The cell has to be laid out in a real window: the browser is looked up among the window's
  // subviews, and the thumbnails compared below are the grid's own cells.
  window->layoutIfNeeded();
  auto& grid = *cell->commentImageCollecView();
  ASSERT_EQ(grid.numberOfItemsInSection(0), 4);
  cell->didSelectItemAtIndexPath(grid, {0, 2});
  // The browser is found through its view, whose next responder is the controller. The loop keeps
  // the last match.
  std::shared_ptr<lq::PhotoBrowser> browser;
  for (const auto& v : window->subviews())
    if (auto b = std::dynamic_pointer_cast<lq::PhotoBrowser>(v->nextResponder())) browser = b;
  ASSERT_TRUE(browser);
  EXPECT_EQ(browser->currentIndex(), 2u);
  const auto& photos = browser->photos();
  ASSERT_EQ(photos.size(), 4u);
  const std::string base = VZInterface::sharedInstance()->getAPIWithKey("onLineImageApi").value_or("");
  for (size_t i = 0; i < photos.size(); ++i) {
    EXPECT_EQ(photos[i].photoId, "p" + std::to_string(i + 1));
    EXPECT_EQ(photos[i].largeImageURL, base + "p" + std::to_string(i + 1) + "_600_600");
    auto thumb = std::dynamic_pointer_cast<VZCommentSelecedImageCell>(grid.cellForItemAtIndexPath({0, int64_t(i)}));
    ASSERT_TRUE(thumb);
    // The source view is held weakly, so it is locked and compared by identity with the image view
    // of the cell at the same index.
    EXPECT_EQ(photos[i].sourceView.lock(), thumb->imageView()) << "zooms out of its thumbnail";
  }
  EXPECT_TRUE(browser->placeholder());
  // The clock is moved on a second so that the closing can finish before the window is hidden.
  browser->close();
  lqtest::clock().advance(1);
  window->setHidden(true);
}

TEST(CommentCells, SimpleCommentRowOfBlanksIs74High) {
  auto item = floorItem(floorJson(1, "   "));
  // Text and time are both blank here, which gives the smallest case of the height rule.
  item->comment_info->update_time = "";
  EXPECT_EQ(VZDetailCommentCell::getCellHeight(item, true), 74);
  auto cell = kit::make<VZDetailCommentCell>();
  cell->initWithStyle(kit::TableViewCellStyle::Default, "cell");
  cell->setCellItem(item);
  EXPECT_EQ(cell->contentLabel()->text(), "");
  EXPECT_EQ(cell->timeLabel()->text(), "") << "an empty time keeps the label empty";
  EXPECT_EQ(cell->userNameLabel()->text(), "楼主");
  // The same cell is filled again without a reset in between, so the new text must replace the
  // empty one. The blanks stand between the characters, so trimming the ends would not be enough.
  cell->setCellItem(floorItem(floorJson(2, "好 看 呀")));
  EXPECT_EQ(cell->contentLabel()->text(), "好看呀") << "blanks removed";
}

}  // namespace
}  // namespace posttest
