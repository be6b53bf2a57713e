// The shop header's name group and buttons.
#include <gtest/gtest.h>

#include <opencv2/core.hpp>
#include <string>
#include <vector>

#include "kit/controls/Button.h"
#include "kit/controls/ImageView.h"
#include "kit/controls/Label.h"
#include "kit/graphics/Image.h"
#include "kit/graphics/ImageCV.h"
#include "kit/views/Window.h"
#include "service/records/VZShopProfileItem.h"
#include "shop/VZStoreHeader.h"
#include "support/ScreenCheck.h"
#include "support/TestEnvironment.h"
#include "support/TestWindow.h"
#include "support/TextMeasuring.h"
#include "ui/shop/VZStarStoreSignal.h"

namespace {

// Feeds shop records into the store header and checks where its parts land and which of them show.
// header() gives an unfilled header, shop() a record with the fields the layout depends on, and
// dataWithObjcet joins the two; its second argument brings the manage button, its third removes
// the address row. Frames are read right after that call, except in the cover test, which needs a
// window to draw in.
std::shared_ptr<VZStoreHeader> header() {
  auto h = kit::make<VZStoreHeader>();
  h->initWithFrame({0, 0, 375, 258});
  return h;
}

std::shared_ptr<VZShopProfileItem> shop(const std::string& name, int64_t verify, std::optional<int64_t> star) {
  auto s = kit::make<VZShopProfileItem>();
  s->store_id = 77;
  s->store_name = name;
  s->store_verify = verify;
  s->star_ac = star;
  s->store_address = "天河路1号";
  return s;
}

// The mark adds 34 to the group (2 of it gap) and the badge 46 (6 of it gap). For 3 characters
// with both, the group is 56 + 34 + 46 = 136 wide and starts at (375 − 136) / 2 = 119.5. For 30
// characters the name gives way instead: 345 − 34 − 46 = 265.
TEST(ShopHeader, NameMarkAndBadgeStandCentredAsOneGroup) {
  lqtest::FixedTextMeasuring measuring;  // a CJK character 17 wide in size 17
  struct Row {
    int chars;
    int64_t verify;
    std::optional<int64_t> star;
    double nameX, nameWidth;
  };
  // Short: 3 characters measure 51 + 5. Long: cut to W − 30, − 64, − 76, − 110.
  const std::vector<Row> rows{
      {3, 0, std::nullopt, 159.5, 56},
      {3, 1, 0, 142.5, 56},
      {3, 0, 1, 136.5, 56},
      {3, 1, 1, 119.5, 56},
      {30, 0, 0, 15, 345},
      {30, 1, 0, 15, 311},
      {30, 0, 1, 15, 299},
      {30, 1, 1, 15, 265},
  };
  for (const auto& row : rows) {
    std::string name;
    for (int i = 0; i < row.chars; ++i) name += "甲";
    auto h = header();
    h->dataWithObjcet(shop(name, row.verify, row.star), false, false);
    const auto n = h->nameLabel()->frame();
    const std::string what = std::to_string(row.chars) + " verify " + std::to_string(row.verify) + " star " +
                             std::to_string(row.star.value_or(-1));
    EXPECT_DOUBLE_EQ(n.x(), row.nameX) << what;
    EXPECT_DOUBLE_EQ(n.size.width, row.nameWidth) << what;
    EXPECT_DOUBLE_EQ(n.y(), 98.5) << what;
    EXPECT_EQ(h->identifyView()->isHidden(), row.verify != 1) << what;
    // Comparing the optional with 1 makes an absent star count as hidden, just like 0.
    EXPECT_EQ(h->starSignalView()->isHidden(), row.star != 1) << what;
    if (row.verify == 1) {
      EXPECT_DOUBLE_EQ(h->identifyView()->frame().x(), n.maxX() + 2) << what;
    }
    if (row.star == 1) {
      // Beside the mark, or beside the name when the shop is not verified.
      const double anchor = row.verify == 1 ? h->identifyView()->frame().maxX() : n.maxX();
      EXPECT_DOUBLE_EQ(h->starSignalView()->frame().x(), anchor + 6) << what;
      EXPECT_DOUBLE_EQ(h->starSignalView()->frame().midY(), n.midY()) << what;
    }
  }
}

// One header and one record are reused through the four stages, so each call must also undo what
// the previous one showed or hid.
TEST(ShopHeader, OwnShopShowsTheManageButtonAndVirtualShopsNoAddress) {
  auto h = header();
  auto s = shop("甲漆坊", 1, 0);
  s->is_followed = 2;
  h->dataWithObjcet(s, false, false);
  EXPECT_FALSE(h->followBtn()->isHidden());
  EXPECT_TRUE(h->followBtn()->isSelected());
  // The two buttons are 20 apart and centred together: 52.5 + 125 + 20 + 125 + 52.5 = 375.
  EXPECT_EQ(h->followBtn()->frame(), kit::Rect(197.5, 176.5, 125, 31));
  EXPECT_EQ(h->chatBtn()->frame(), kit::Rect(52.5, 176.5, 125, 31));
  EXPECT_TRUE(h->manageStoreBtn()->isHidden());
  EXPECT_EQ(h->addressLabel()->text(), "天河路1号");
  EXPECT_EQ(h->addressLabel()->frame(), kit::Rect(30, 220, 297, 38));
  EXPECT_FALSE(h->callBtn()->isHidden());

  for (int64_t followed : {0, 1, 3}) {
    s->is_followed = followed;
    h->dataWithObjcet(s, false, false);
    EXPECT_FALSE(h->followBtn()->isSelected()) << followed;
  }

  h->dataWithObjcet(s, true, false);
  EXPECT_FALSE(h->manageStoreBtn()->isHidden());
  EXPECT_EQ(h->manageStoreBtn()->frame(), kit::Rect(119, 176.5, 137, 31));
  EXPECT_TRUE(h->followBtn()->isHidden());
  EXPECT_TRUE(h->chatBtn()->isHidden());
  EXPECT_FALSE(h->addressLabel()->isHidden());

  h->dataWithObjcet(s, false, true);
  // The address row starts at 220 and is 38 high, so dropping it takes the header from 258 to 220;
  // the background has to shrink with it.
  EXPECT_EQ(h->frame().size.height, 220);
  EXPECT_EQ(h->bgView()->frame().size.height, 220);
  EXPECT_TRUE(h->addressLabel()->isHidden());
  EXPECT_TRUE(h->arrowView()->isHidden());
  EXPECT_TRUE(h->callBtn()->isHidden());
}

TEST(ShopHeader, NoLogoShowsTheDefaultsAndAMissingNameKeepsTheText) {
  auto h = header();
  h->dataWithObjcet(shop("甲漆坊", 0, 0), false, false);
  auto noName = shop("甲漆坊", 0, 0);
  // The text "(null)" counts as no name, and a logo of one blank counts as no logo.
  noName->store_name = "(null)";
  noName->store_logo = " ";
  h->dataWithObjcet(noName, false, false);
  EXPECT_EQ(h->nameLabel()->text(), "甲漆坊");
  // Compares encoded pixels, as two loads of one picture need not share an object; a missing
  // picture on either side fails.
  auto same = [](const kit::ImagePtr& a, const std::string& name) {
    auto b = kit::Image::imageNamed(name);
    return a && b && kit::pngRepresentation(*a) == kit::pngRepresentation(*b);
  };
  EXPECT_TRUE(same(h->logoView()->image(), "3tag_shop_default"));
  EXPECT_TRUE(same(h->bgView()->image(), "3tag_header_bg"));
}

// The follower count and the star-shop badge read on any cover, a light one as well as a dark one.
TEST(ShopHeader, TheFollowerCountAndTheStarBadgeReadOnLightAndDarkCovers) {
  auto window = lqtest::keyWindow();
  for (const uint32_t cover : {0xFFFFFFu, 0xFADCE4u, 0xF3C6D3u, 0x202020u}) {
    SCOPED_TRACE(cover);
    auto h = header();
    auto s = shop("甲漆坊", 1, 1);
    s->fans_num = 6;
    h->dataWithObjcet(s, false, false);
    const kit::Color c = kit::Color::hex(cover);
    // Set after the data, because filling the header puts in its own background. OpenCV keeps the
    // channels as blue, green, red, alpha, hence the order of the bytes.
    h->bgView()->setImage(kit::imageFromMat(cv::Mat(100, 100, CV_8UC4, cv::Scalar(c.b8(), c.g8(), c.r8(), 255))));
    window->addSubview(h);
    window->layoutIfNeeded();
    EXPECT_TRUE(lqtest::showsReadably(*h, {"6 粉丝", "星店"}, lqtest::kLeastContrast));
    EXPECT_LE(h->fansLabel()->frame().maxX(), h->bounds().width());
    h->removeFromSuperview();
  }
  window->setHidden(true);
}

}  // namespace
