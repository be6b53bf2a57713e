// The shop row and its strip of service badges: badge places in both fillings, the distance texts,
// the area, the picture address, the marks and the name's width.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "kit/controls/ImageView.h"
#include "kit/controls/Label.h"
#include "lq/data/Model.h"
#include "service/location/VZShopDistance.h"
#include "service/records/VZShopProfileItem.h"
#include "support/ServiceEnvironment.h"
#include "support/TestEnvironment.h"
#include "support/TextMeasuring.h"
#include "ui/shop/VZShopTableCell.h"
#include "ui/shop/VZStarStoreSignal.h"
#include "ui/shop/identificationView.h"

namespace {

using nlohmann::json;

// Checks the shop row, its strip of service badges and the distance texts on shops made from small
// JSON records. The strip can be filled in two ways, one that keeps its size and one that sets its
// width and returns it, and the same shop goes through both. The row is then tested for its texts
// and picture address and, under fixed text measuring, for its layout. Strips and cells are filled
// repeatedly without being rebuilt, so what an earlier shop leaves behind is part of what is
// tested.
std::shared_ptr<VZShopProfileItem> shop(const json& fields) {
  return lq::modelByName<VZShopProfileItem>(fields);
}

// The left edges of the shown badges, in the order booking at the shop, at home, deals, red packets
// (-1 for a hidden one).
std::vector<double> shownAt(const identificationView& strip) {
  std::vector<double> xs;
  // The list holds addresses of the strip's own pointers, so the accessors have to return
  // references.
  for (const auto* view : {&strip.orderStoreImage(), &strip.orderHomeImage(), &strip.cardImage(), &strip.redImage()})
    xs.push_back((*view)->isHidden() ? -1 : (*view)->frame().origin.x);
  return xs;
}

class ShopRow : public ::testing::Test {};

TEST_F(ShopRow, BadgesFollowTheShopsServicesInBothFillings) {
  struct Row {
    json fields;
    std::vector<double> byConstraints;
    std::vector<double> byFrames;
    double width;
  } rows[] = {
      {{{"store_Issubscribe", 3}, {"store_Iscoupons", 1}, {"is_red", 1}}, {0, 22, 44, 59}, {4, 25, 46, 60}, 74},
      {{{"store_Issubscribe", 2}, {"is_red", 1}}, {-1, 0, -1, 22}, {-1, 4, -1, 25}, 39},
      {{{"store_Issubscribe", 1}, {"store_Iscoupons", 1}}, {0, -1, 22, -1}, {4, -1, 25, -1}, 39},
      {{{"store_Issubscribe", 0}, {"store_Iscoupons", 0}}, {-1, -1, -1, -1}, {-1, -1, -1, -1}, 0},
      {json::object(), {-1, -1, -1, -1}, {-1, -1, -1, -1}, 0},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.fields.dump());
    auto strip = kit::make<identificationView>();
    strip->init();
    // The constraint filling has to come first, because the frame filling changes the width and
    // the check for 120 by 12 would then fail.
    strip->fillIdentifyViewWithItem(shop(row.fields));
    EXPECT_EQ(shownAt(*strip), row.byConstraints);
    EXPECT_EQ(strip->bounds().size, (kit::Size{120, 12})) << "the constraint filling keeps its size";
    for (const auto* view : {&strip->orderStoreImage(), &strip->cardImage()}) {
      if (!(*view)->isHidden()) {
        EXPECT_DOUBLE_EQ((*view)->center().y, 6) << "centred on the strip";
      }
    }
    // The width is returned and also written to the bounds, which is why both are compared with
    // the same number.
    EXPECT_DOUBLE_EQ(strip->fileWithShopItem(shop(row.fields)), row.width);
    EXPECT_EQ(shownAt(*strip), row.byFrames);
    EXPECT_DOUBLE_EQ(strip->bounds().size.width, row.width);
  }
}

TEST_F(ShopRow, AnUnknownBookingModeKeepsThePreviousShopsBookingBadges) {
  auto strip = kit::make<identificationView>();
  strip->init();
  strip->fillIdentifyViewWithItem(shop({{"store_Issubscribe", 3}}));
  // Mode 5 is none of the known ones, so the constraint filling leaves both booking badges from
  // mode 3. The red packet still follows its own field and lands after them, at 2 × 22 = 44.
  strip->fillIdentifyViewWithItem(shop({{"store_Issubscribe", 5}, {"is_red", 1}}));
  EXPECT_FALSE(strip->orderStoreImage()->isHidden());
  EXPECT_FALSE(strip->orderHomeImage()->isHidden());
  EXPECT_DOUBLE_EQ(strip->redImage()->frame().origin.x, 44) << "after the badges kept, not over them";

  // A known mode brings the strip to a plain state first: the home badge alone, 4 + 21 = 25 wide,
  // with the red packet hidden again.
  EXPECT_DOUBLE_EQ(strip->fileWithShopItem(shop({{"store_Issubscribe", 2}})), 25);
  EXPECT_DOUBLE_EQ(strip->fileWithShopItem(shop({{"store_Issubscribe", 5}, {"is_red", 1}, {"store_Iscoupons", 1}})), 25)
      << "the frame filling changes nothing and answers the width it has";
  // Here an unknown mode stops the whole filling, not just the booking part. The shop does have
  // red packets, but the badge stays hidden.
  EXPECT_TRUE(strip->redImage()->isHidden());
  EXPECT_FALSE(strip->orderHomeImage()->isHidden());
}

TEST_F(ShopRow, DistanceTexts) {
  struct Row {
    double metres;
    const char* measured;
    // The measured form pads whole metres to three places and the served form keeps one decimal.
    // The unit is chosen before rounding, so 999.6 is still in metres and prints as 1000m when
    // measured. From 1000 both forms give kilometres with one decimal.
    const char* served;
  } rows[] = {{5, "  5m", "5.0m"},      {850, "850m", "850.0m"},  {999.6, "1000m", "999.6m"}, {1000, "1.0km", "1.0km"},
              {1500, "1.5km", "1.5km"}, {2500, "2.5km", "2.5km"}, {12345, "12.3km", "12.3km"}};
  for (const Row& row : rows) {
    EXPECT_EQ(vzshopdistance::measured(row.metres), row.measured) << row.metres;
    EXPECT_EQ(vzshopdistance::served(row.metres), row.served) << row.metres;
  }
}

TEST_F(ShopRow, FillingShowsCountsTheAreasLastPartAndThePictureOfTheLogoOrFirstPost) {
  // The picture addresses at the end of the test are built on this base, so it is set before
  // anything is filled.
  lqtest::useEnvironment(json{{"onLineImageApi", "http://img/"}});
  auto cell = kit::make<VZShopTableCell>();
  cell->initWithStyle(kit::TableViewCellStyle::Default, "recommendIdentifier");
  // Off, the row prints the distance that comes with the shop, here the text "850". On, it
  // measures from coordinates, as the later part of this test does.
  cell->setIsRecommend(false);
  cell->setCellData(shop({{"store_name", "指尖花园"},
                          {"post_num", 12},
                          {"subscribe_count", 30},
                          {"store_area", "上海-上海-徐汇区"},
                          {"distance", "850"}}));
  EXPECT_EQ(cell->lblStoreName()->text(), "指尖花园");
  EXPECT_EQ(cell->lblStorePostNum()->text(), "12");
  EXPECT_EQ(cell->lblStoreOrderNum()->text(), "30");
  // The area is cut at its last hyphen part; a text without a hyphen is shown whole, as the next
  // shop shows.
  EXPECT_EQ(cell->lblStoreArea()->text(), "徐汇区");
  EXPECT_EQ(cell->lblStoreDistance()->text(), "850.0m");
  cell->setCellData(shop({{"store_area", "静安区"}}));
  EXPECT_EQ(cell->lblStoreArea()->text(), "静安区");

  cell->setCellData(nullptr);
  EXPECT_EQ(cell->lblStoreArea()->text(), "静安区") << "no shop changes nothing";

  // A measured distance without both coordinates leaves the label as it was.
  cell->prepareForReuse();
  cell->setIsRecommend(true);
  cell->setCellData(shop({{"store_latitude", 31.2}}));
  EXPECT_EQ(cell->lblStoreDistance()->text(), "");
  EXPECT_EQ(cell->lblStoreName()->text(), "");

  struct Picture {
    json fields;
    const char* address;
  } pictures[] = {{{{"store_logo", "L1"}, {"post_image_id1", "P1"}}, "http://img/L1_150_150"},
                  {{{"store_logo", "  "}, {"post_image_id1", "P1"}}, "http://img/P1_150_150"},
                  {{{"store_logo", "(null)"}, {"post_image_id1", "P1"}}, "http://img/P1_150_150"},
                  {json::object(), "http://img/_150_150"}};
  for (const auto& p : pictures) EXPECT_EQ(VZShopTableCell::pictureAddress(*shop(p.fields)), p.address);
}

TEST_F(ShopRow, LayoutPlacesTheMarksTheBadgeAndCapsTheName) {
  lqtest::FixedTextMeasuring fixed;  // a CJK character of 14 points is 14 wide
  auto cell = kit::make<VZShopTableCell>();
  cell->initWithStyle(kit::TableViewCellStyle::Default, "recommendIdentifier");
  cell->setFrame({0, 0, 375, 90});
  struct Row {
    json fields;
    double nameWidth;
    bool star, verified;
  } rows[] = {
      {{{"store_name", "小店"}, {"store_verify", 1}}, 28 + 5, false, true},
      {{{"store_name", "小店"}, {"star_ac", 1}}, 28 + 5, true, false},
      {{{"store_name", std::string(60, 'a')}}, 375 - 110, false, false},  // 60 × 7 + 5 > 265
      {{{"store_name", std::string(60, 'a')}, {"star_ac", 1}}, 375 - 158, true, false},
      {{{"store_name", std::string(32, 'a')}, {"star_ac", 1}}, 32 * 7 + 5, true, false},  // 229 + 153 > 375
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.fields.dump());
    // The cell is not prepared for reuse between rows, so the filling itself must switch each mark
    // off as well as on: the second shop has to lose the verified mark of the first.
    cell->setCellData(shop(row.fields));
    cell->layoutSubviews();
    // The star needs room, so a starred name wider than 375 - 153 = 222 drops to 217. The last row
    // measures 32 × 7 + 5 = 229 and is cut, though it would fit unstarred. The row already listed
    // at 217 passes unchanged, since 217 + 153 = 370.
    const double expected = row.nameWidth + 153 > 375 && row.star ? 375 - 158 : row.nameWidth;
    EXPECT_DOUBLE_EQ(cell->lblStoreName()->frame().size.width, expected);
    EXPECT_EQ(cell->starSignal()->isHidden(), !row.star);
    EXPECT_EQ(cell->storeIdentify()->isHidden(), !row.verified);
    // The star's place is worked out for every row, also when it is hidden, so it follows the name
    // 2 points behind in all of them.
    EXPECT_DOUBLE_EQ(cell->starSignal()->frame().origin.x, cell->lblStoreName()->frame().maxX() + 2);
    EXPECT_DOUBLE_EQ(cell->starSignal()->center().y, cell->lblStoreName()->center().y);
  }
  // These frames do not depend on the name's width. The text column starts at 110, 10 after the
  // picture's right edge at 10 + 90, and the line is the last half point of the 90-point row.
  EXPECT_EQ(cell->postImage()->frame(), (kit::Rect{10, 10, 90, 70}));
  EXPECT_EQ(cell->lblStoreName()->frame().origin, (kit::Point{110, 10}));
  EXPECT_EQ(cell->iftView()->frame(), (kit::Rect{110, 31, 120, 12}));
  EXPECT_EQ(cell->lblStoreOrder()->frame(), (kit::Rect{110, 48, 22, 12}));
  EXPECT_EQ(cell->lblStorePost()->frame(), (kit::Rect{200, 48, 22, 12}));
  EXPECT_EQ(cell->lblStoreArea()->frame(), (kit::Rect{110, 65, 100, 12}));
  // The distance is placed from the right: 264 + 100 = 364, which leaves 11 to the edge of the
  // row.
  EXPECT_EQ(cell->lblStoreDistance()->frame(), (kit::Rect{264, 65, 100, 12}));
  EXPECT_EQ(cell->line1()->frame(), (kit::Rect{0, 89.5, 375, 0.5}));
}

}  // namespace
