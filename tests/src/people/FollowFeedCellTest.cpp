// The follow feed's row: what each kind of entry shows, its layout, and its height computed from
// the entry alone.
#include <gtest/gtest.h>

#include "FollowFeedFixture.h"
#include "kit/controls/ImageView.h"
#include "kit/controls/Label.h"
#include "kit/system/Device.h"
#include "people/VZMyFollowCell.h"
#include "service/records/VZImageItem.h"
#include "service/records/VZPostDetailItem.h"
#include "service/records/VZShopProfileItem.h"
#include "support/TextMeasuring.h"

namespace peopletest {
namespace {

using feeds::json;

// Sets the screen's size for as long as the object lives, and resets it even when an assertion
// leaves the test early. The end of one resets the screen instead of returning to an outer one, so
// these scopes follow each other and must not be nested.
struct ScreenWidth {
  explicit ScreenWidth(double w) { kit::Screen::main().setForTests({w, w == 375 ? 667.0 : 736.0}, 2); }
  ~ScreenWidth() { kit::Screen::main().resetForTests(); }
};

// Builds a row the way a table would: filled first, then framed with the height computed from the
// entry, then laid out. The width is read from the screen at the time of the call, so a
// ScreenWidth has to be alive before it.
std::shared_ptr<VZMyFollowCell> laidOut(const std::shared_ptr<VZFeedItem>& item) {
  auto cell = kit::make<VZMyFollowCell>();
  cell->initWithStyle(kit::TableViewCellStyle::Default, "followIdentifier");
  cell->fillFollowCellItem(item);
  cell->setFrame({0, 0, kit::Screen::main().bounds().size.width, VZMyFollowCell::getFollowCellHeight(item)});
  cell->layoutIfNeeded();
  return cell;
}

TEST(FollowFeedCell, PicturesTakeRowsOfThreeInTheHeightWhateverTheWidth) {
  lqtest::FixedTextMeasuring measuring;
  struct Row {
    size_t pictures;
    double extra;  // over the same entry without pictures; -1: one square picture of the half width
  };
  // From two pictures on, the height counts rows of three tiles of 72 with gaps of 4: four
  // pictures make two rows, 72 + 4 + 72 = 148, and seven make three, 224. Twelve are cut to nine
  // and need no more than nine do.
  const Row rows[] = {{0, 0}, {1, -1}, {2, 72}, {3, 72}, {4, 148}, {6, 148}, {7, 224}, {9, 224}, {12, 224}};
  for (double width : {375.0, 414.0}) {
    ScreenWidth screen(width);
    // The side of a single picture: (375 - 91) / 2 = 142 on the narrow screen and 161.5 on the
    // wide one.
    const double H = (width - 91) / 2;
    // Subtracting the height of the same entry without pictures leaves the pictures' share alone.
    // It is computed anew for each width, since it must come from the same screen as the heights
    // it is taken from.
    const double bare = VZMyFollowCell::getFollowCellHeight(feeds::item(feeds::plot(0)));
    for (const auto& row : rows) {
      SCOPED_TRACE(std::to_string(width) + " " + std::to_string(row.pictures));
      const auto item = feeds::item(feeds::plot(row.pictures));
      EXPECT_DOUBLE_EQ(VZMyFollowCell::getFollowCellHeight(item) - bare, row.extra < 0 ? H : row.extra);
      // Goods count their pictures the same way.
      EXPECT_DOUBLE_EQ(VZMyFollowCell::getFollowCellHeight(feeds::item(feeds::goods(row.pictures))) -
                           VZMyFollowCell::getFollowCellHeight(feeds::item(feeds::goods(0))),
                       row.extra < 0 ? H : row.extra);
      auto cell = laidOut(item);
      // The cap of nine applies to the pictures shown as well as to the height; twelve give nine.
      EXPECT_EQ(cell->pictureCount(), std::min<size_t>(row.pictures, 9));
    }
  }
}

// Ties the computed height to the real layout: if one changed without the other, the last picture
// would no longer end where the bottom row expects it.
TEST(FollowFeedCell, GridRowsHoldThreeOrFourAndTheLaidOutCellFitsItsHeight) {
  lqtest::FixedTextMeasuring measuring;
  {
    // The inner braces end this width before the wider screen is set up below.
    ScreenWidth screen(375);
    for (size_t n : {1u, 4u, 9u}) {
      SCOPED_TRACE(n);
      auto cell = laidOut(feeds::item(feeds::plot(n)));
      const auto& last = cell->imagesArray()[n - 1]->frame();
      // The pictures end 35 points above the row's end, where the bottom row sits.
      EXPECT_DOUBLE_EQ(last.maxY() + 35, cell->bounds().size.height);
      EXPECT_DOUBLE_EQ(cell->lblLike()->frame().y(), cell->bounds().size.height - 23);
    }
    auto five = laidOut(feeds::item(feeds::plot(5)));
    // At 375 the fourth picture begins the second row, back at x 59 and one step of 72 + 4 = 76
    // further down.
    EXPECT_EQ(five->imagesArray()[3]->frame(), kit::Rect(59, five->imagesArray()[0]->frame().y() + 76, 72, 72));
  }
  ScreenWidth screen(414);
  auto five = laidOut(feeds::item(feeds::plot(5)));
  const double y0 = five->imagesArray()[0]->frame().y();
  // At 414 a fourth tile still fits in the first row, at 59 + 3 * 76 = 287, and the fifth is the
  // one that wraps.
  EXPECT_EQ(five->imagesArray()[3]->frame(), kit::Rect(59 + 3 * 76, y0, 72, 72));
  EXPECT_EQ(five->imagesArray()[4]->frame(), kit::Rect(59, y0 + 76, 72, 72));
}

TEST(FollowFeedCell, APictureKeepsItsProportionsAtTheHalfWidthAndOneWithoutWidthIsSquare) {
  lqtest::FixedTextMeasuring measuring;
  ScreenWidth screen(375);
  auto cell = laidOut(feeds::item(feeds::post("post", "法式", 100, 50)));
  // The picture is scaled to the half width of 142, and its height follows: 142 * 50 / 100 = 71.
  EXPECT_EQ(cell->imagesArray()[0]->frame().size, kit::Size(142, 71));
  // A width of zero or less gives no usable proportion, so the picture becomes a square of 142.
  // Both the height function and the laid-out frame must agree on this.
  for (int64_t width : {0, -5}) {
    SCOPED_TRACE(width);
    auto item = feeds::item(feeds::post("post", "法式", width, 50));
    EXPECT_DOUBLE_EQ(VZMyFollowCell::getImageHeight(item->feedPostDetail->image_info), 142);
    EXPECT_EQ(laidOut(item)->imagesArray()[0]->frame().size, kit::Size(142, 142));
  }
  EXPECT_DOUBLE_EQ(VZMyFollowCell::getImageHeight(kit::make<VZImageItem>()), 142);
}

TEST(FollowFeedCell, TextsAreCutBeforeTheDollarAndMeasuredOnThirtyUnits) {
  lqtest::FixedTextMeasuring measuring;
  ScreenWidth screen(375);
  auto cut = feeds::item(feeds::post("post", "樱花粉$#tag#"));
  EXPECT_EQ(laidOut(cut)->lblContent()->text(), "樱花粉");
  // The height must be that of the text before the dollar sign; measuring the uncut text could
  // leave blank space under the row.
  EXPECT_DOUBLE_EQ(VZMyFollowCell::getFollowCellHeight(cut),
                   VZMyFollowCell::getFollowCellHeight(feeds::item(feeds::post("post", "樱花粉"))));
  std::string thirty;
  for (int i = 0; i < 30; ++i) thirty += "樱";
  // Ninety characters give the same height as thirty, so the measuring stops at thirty.
  EXPECT_DOUBLE_EQ(VZMyFollowCell::getFollowCellHeight(feeds::item(feeds::post("post", thirty + thirty + thirty))),
                   VZMyFollowCell::getFollowCellHeight(feeds::item(feeds::post("post", thirty))));
  // Guards the check above: one character gives a lower row than thirty, so the height does depend
  // on the text and the equality is no accident.
  EXPECT_GT(VZMyFollowCell::getFollowCellHeight(feeds::item(feeds::post("post", thirty))),
            VZMyFollowCell::getFollowCellHeight(feeds::item(feeds::post("post", "樱"))));
}

TEST(FollowFeedCell, GoodsAndDealsShowSalesWithoutComments) {
  lqtest::FixedTextMeasuring measuring;
  ScreenWidth screen(375);
  auto goods = laidOut(feeds::item(feeds::goods(2)));
  EXPECT_EQ(goods->lblName()->text(), "甲漆坊");
  EXPECT_EQ(goods->lblLike()->text(), "已售出");
  EXPECT_EQ(goods->lblLikeNum()->text(), "12");
  EXPECT_TRUE(goods->lblComment()->isHidden());
  EXPECT_TRUE(goods->lblCommentNum()->isHidden());

  auto deal = laidOut(feeds::item(feeds::coupons()));
  EXPECT_EQ(deal->lblContent()->text(), "双人套餐");
  EXPECT_EQ(deal->lblLikeNum()->text(), "8");
  // The fixture's deal carries no create_time, and the label must then stay empty.
  EXPECT_EQ(deal->lblTime()->text(), "");
  EXPECT_TRUE(deal->lblComment()->isHidden());
  // A deal's cover comes without a width or height, so it takes the square form of 142.
  EXPECT_EQ(deal->imagesArray()[0]->frame().size, kit::Size(142, 142));
  EXPECT_DOUBLE_EQ(deal->lblLike()->frame().y(), deal->bounds().size.height - 22);

  // An ordinary post is the counterpart: its like count is 7, and the comment labels hidden above
  // are visible here with 3.
  auto post = laidOut(feeds::item(feeds::post("post")));
  EXPECT_EQ(post->lblLike()->text(), "喜欢数");
  EXPECT_EQ(post->lblLikeNum()->text(), "7");
  EXPECT_EQ(post->lblCommentNum()->text(), "3");
  EXPECT_FALSE(post->lblComment()->isHidden());

  // An entry of a kind the row does not know is still converted, and its row gets a fixed height
  // of 87.
  auto unknown =
      feeds::item(feeds::fromUser({{"feed_type", "album"},
                                   {"time_stamp", "1"},
                                   {"feed_info", {{"a", 1}, {"b", 2}, {"c", 3}, {"d", 4}, {"e", 5}, {"f", 6}}}}));
  ASSERT_TRUE(unknown);
  EXPECT_DOUBLE_EQ(VZMyFollowCell::getFollowCellHeight(unknown), 87);
}

// Remembers what each callback was last given; a field that is still null means that its callback
// has not been called.
class Taps : public VZMyFollowCellDelegate {
 public:
  void onFollowCellHeaderClick(const std::shared_ptr<VZUserInfoItem>& u) override { user = u; }
  void onFollowCellShopHeaderClick(const std::shared_ptr<VZShopProfileItem>& s) override { shop = s; }
  std::shared_ptr<VZUserInfoItem> user;
  std::shared_ptr<VZShopProfileItem> shop;
};

TEST(FollowFeedCell, TheAvatarReportsTheSource) {
  auto taps = std::make_shared<Taps>();
  auto goods = feeds::item(feeds::goods(1));
  auto cell = laidOut(goods);
  cell->setDelegate(taps);
  cell->onHeaderClick();
  EXPECT_EQ(taps->shop, goods->shopProfileItem);
  // A shop's entry must reach the shop callback alone.
  EXPECT_FALSE(taps->user);
  auto plot = feeds::item(feeds::plot(1));
  // The same cell is filled again, as happens when a table reuses rows. The tap must now report
  // the plot's user, not the shop from the first filling.
  cell->fillFollowCellItem(plot);
  cell->onHeaderClick();
  EXPECT_EQ(taps->user, plot->feedSourceUserInfo);
}

}  // namespace
}  // namespace peopletest
