// The shop header's name group and buttons, the star-shop badge, and the technician card.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "kit/controls/Button.h"
#include "kit/controls/ImageView.h"
#include "kit/controls/Label.h"
#include "kit/graphics/Image.h"
#include "lq/views/WaterfallGridView.h"
#include "service/records/VZShopProfileItem.h"
#include "service/records/VZUserInfoItem.h"
#include "shop/VZStoreHeader.h"
#include "support/TestEnvironment.h"
#include "support/TextMeasuring.h"
#include "ui/shop/VZStarStoreSignal.h"
#include "ui/shop/VZStoreNailFeedCell.h"

namespace {

// Makes a header 375 wide and 258 high without data; a test fills it through dataWithObjcet.
std::shared_ptr<VZStoreHeader> header() {
  auto h = kit::make<VZStoreHeader>();
  h->initWithFrame({0, 0, 375, 258});
  return h;
}

// The star value is optional, because a shop without one must look the same as a shop with 0.
std::shared_ptr<VZShopProfileItem> shop(const std::string& name, int64_t verify, std::optional<int64_t> star) {
  auto s = kit::make<VZShopProfileItem>();
  s->store_id = 77;
  s->store_name = name;
  s->store_verify = verify;
  s->star_ac = star;
  s->store_address = "天河路1号";
  return s;
}

// Name, mark and badge are centred together. The mark adds 34 to the group and the badge 46, gaps
// included. With both, a short name makes 56 + 34 + 46 = 136, so it starts at (375 − 136) / 2 =
// 119.5. A long name is cut to what is left of 345, here 345 − 34 − 46 = 265, so the group keeps
// 15 points free on both sides.
TEST(ShopHeader, NameMarkAndBadgeStandCentredAsOneGroup) {
  // Fixed character widths keep the expected numbers independent of the fonts on the machine.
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
    // The badge shows for the value 1; both 0 and no value hide it.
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

// The second argument marks the user's own shop and the third a virtual one. The same header is
// filled again and again, so each call must also undo what the one before had shown.
TEST(ShopHeader, OwnShopShowsTheManageButtonAndVirtualShopsNoAddress) {
  auto h = header();
  auto s = shop("甲漆坊", 1, 0);
  // Only 2 counts as followed here; the loop below checks that 0, 1 and 3 do not.
  s->is_followed = 2;
  h->dataWithObjcet(s, false, false);
  EXPECT_FALSE(h->followBtn()->isHidden());
  EXPECT_TRUE(h->followBtn()->isSelected());
  // Chat and follow are 125 wide with 20 between them and leave 52.5 free on each side of the 375
  // points.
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
  // The manage button replaces both and is centred alone: (375 − 137) / 2 = 119.
  EXPECT_EQ(h->manageStoreBtn()->frame(), kit::Rect(119, 176.5, 137, 31));
  EXPECT_TRUE(h->followBtn()->isHidden());
  EXPECT_TRUE(h->chatBtn()->isHidden());
  EXPECT_FALSE(h->addressLabel()->isHidden());

  h->dataWithObjcet(s, false, true);
  // The address row takes the 38 points from 220 to 258, so a header without it ends at 220.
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
  // The text "(null)" counts as no name, so the label keeps the name from the first call.
  noName->store_name = "(null)";
  // A logo address of just a blank counts as none and leads to the default picture.
  noName->store_logo = " ";
  h->dataWithObjcet(noName, false, false);
  EXPECT_EQ(h->nameLabel()->text(), "甲漆坊");
  // Compares the encoded pictures, since two loads of the same image need not give the same
  // object. It is false when either image could not be loaded.
  auto same = [](const kit::ImagePtr& a, const std::string& name) {
    auto b = kit::Image::imageNamed(name);
    return a && b && kit::pngRepresentation(*a) == kit::pngRepresentation(*b);
  };
  EXPECT_TRUE(same(h->logoView()->image(), "3tag_shop_default"));
  EXPECT_TRUE(same(h->bgView()->image(), "3tag_header_bg"));
}

// The two ways to make a badge differ in font size, 12 by default and 11 as given, but not in
// layout: the icon's 14 and the text's 26 add up to the width of 40.
TEST(StarStoreSignal, DefaultAndCustomBadgesShareSizeAndIcon) {
  auto plain = VZStarStoreSignal::VZStarStoreSignalWithDefault();
  auto row = VZStarStoreSignal::VZStarStoreSignalWithTextFont(kit::Font{.pointSize = 11}, kit::Color{1, 0, 0, 1});
  for (const auto& badge : {plain, row}) {
    EXPECT_EQ(badge->frame().size, kit::Size(40, 16));
    EXPECT_EQ(badge->iconView()->frame(), kit::Rect(0, 0, 14, 16));
    EXPECT_TRUE(badge->iconView()->image());
    EXPECT_EQ(badge->textLabel()->frame(), kit::Rect(14, 0, 26, 16));
    EXPECT_EQ(badge->textLabel()->text(), "星店");
  }
  EXPECT_EQ(plain->textLabel()->font().pointSize, 12);
  EXPECT_EQ(row->textLabel()->font().pointSize, 11);
}

// Numbers up to and including 10000 print in full; from 10001 on they are divided by 10000 and
// rounded to two places. So 123456 gives 12.3456 and prints as 12.35, and 99999 rounds up to
// 10.00. No value prints as 0.
TEST(NailCard, FansPrintInTenThousands) {
  const std::vector<std::pair<std::optional<int64_t>, std::string>> rows{
      {9999, "9999"},      {10000, "10000"},   {10001, "1.00万"},   {25000, "2.50万"},
      {123456, "12.35万"}, {99999, "10.00万"}, {std::nullopt, "0"},
  };
  for (const auto& [fans, text] : rows) EXPECT_EQ(VZStoreNailFeedCell::fansText(fans), text) << text;
}

// Fills one card over and over, as a grid does with reused cells, so that leftovers from an
// earlier entry come to light.
class NailCardTest : public ::testing::Test {
 protected:
  void SetUp() override {
    grid = kit::make<lq::WaterfallGridView>();
    grid->initWithFrame({0, 0, 375, 600});
    card = kit::make<VZStoreNailFeedCell>();
    card->initWithFrame({0, 0, 178, 150});
    card->setUp();
  }
  // The order is that of a reused cell: clear, fill, then lay out, as the frames are only checked
  // after layout. A null entry makes the card the join card.
  void fill(const std::shared_ptr<kit::Object>& entry, int64_t index) {
    card->prepareForReuse();
    card->fillCellWithObject(*grid, entry, index);
    card->layoutIfNeeded();
  }
  // The 25000 fans show up as 2.50万 on the card; the verify status is left to the test because it
  // decides the certified mark.
  static std::shared_ptr<VZUserInfoItem> person(std::optional<int64_t> verify) {
    auto p = kit::make<VZUserInfoItem>();
    p->user_id = 5;
    p->setUser_nick(std::string("小鹿"));
    p->verify_status = verify;
    p->fans_num = 25000;
    p->post_num = 3;
    return p;
  }
  std::shared_ptr<lq::WaterfallGridView> grid;
  std::shared_ptr<VZStoreNailFeedCell> card;
};

// The owner mark depends on the position, index 0, and the certified mark on a verify status of 1.
// On the first card the owner mark wins even for a certified person.
TEST_F(NailCardTest, OwnerMarkOnTheFirstCardCertifiedMarkElsewhere) {
  fill(person(1), 0);
  EXPECT_FALSE(card->identifyImage()->isHidden());
  EXPECT_TRUE(card->identifyImage()->image());
  EXPECT_EQ(card->identifyImage()->frame(), kit::Rect(131, 7, 31, 15));
  EXPECT_TRUE(card->nailIdtntify()->isHidden()) << "never on the first card";
  EXPECT_EQ(card->lblFollowNum()->text(), "2.50万");
  EXPECT_EQ(card->lblPostNum()->text(), "3");

  // The card was the owner's just before, so these cases also check that the owner mark and its
  // image are gone. A status of 0, 2 or none gives no certified mark.
  const std::vector<std::pair<std::optional<int64_t>, bool>> rows{
      {1, true}, {0, false}, {std::nullopt, false}, {2, false}};
  for (const auto& [verify, shown] : rows) {
    fill(person(verify), 1);
    EXPECT_TRUE(card->identifyImage()->isHidden());
    EXPECT_FALSE(card->identifyImage()->image()) << "cleared on reuse";
    EXPECT_EQ(!card->nailIdtntify()->isHidden(), shown) << verify.value_or(-1);
    if (shown) {
      EXPECT_EQ(card->nailIdtntify()->frame(), kit::Rect(120, 7, 51, 15));
    }
  }
}

// Goes from a person to the join card and back, since either kind may get a card that the other
// has used.
TEST_F(NailCardTest, APersonsCardReusedForTheJoinCardShowsOnlyTheJoinParts) {
  fill(person(1), 2);
  EXPECT_EQ(card->lblName()->text(), "小鹿");
  fill(nullptr, 3);
  EXPECT_FALSE(card->addImage()->isHidden());
  EXPECT_EQ(card->lblAdd()->text(), "我要加入");
  EXPECT_EQ(card->lblInfo()->text(), "我是这里的美甲师");
  // The text keeps 10 points free on both sides of the 178 wide card.
  EXPECT_EQ(card->lblInfo()->frame(), kit::Rect(10, 120, 158, 20));
  for (const auto& v : std::initializer_list<std::shared_ptr<kit::View>>{card->headerImage(), card->lblName(),
                                                                         card->lblPost(), card->lblFollowNum(),
                                                                         card->nailIdtntify(), card->identifyImage()})
    EXPECT_TRUE(v->isHidden());
  // The name is emptied as well as hidden, so the earlier person's name is not left in the label.
  EXPECT_EQ(card->lblName()->text(), "");
  // On the way back the join parts must hide and the person's parts show again.
  fill(person(0), 4);
  EXPECT_TRUE(card->addImage()->isHidden());
  EXPECT_FALSE(card->headerImage()->isHidden());
  EXPECT_EQ(VZStoreNailFeedCell::rowHeightForObject(nullptr, 100), 150);
}

}  // namespace
