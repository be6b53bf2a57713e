// The star-shop badge and the technician card.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "kit/controls/Button.h"
#include "kit/controls/ImageView.h"
#include "kit/controls/Label.h"
#include "kit/graphics/Image.h"
#include "lq/views/WaterfallGridView.h"
#include "service/records/VZUserInfoItem.h"
#include "support/TestEnvironment.h"
#include "support/TextMeasuring.h"
#include "ui/shop/VZStarStoreSignal.h"
#include "ui/shop/VZStoreNailFeedCell.h"

namespace {

// Checks the star-shop badge and the technician card without a window. The badge tests compare the
// two factories, while the card tests push one cell through the reuse, fill and layout steps again
// and again. An entry shows a person and a null entry shows the join card, with the position in
// the grid deciding which mark may appear. Refilling one cell also shows that nothing is left over
// from the previous entry.
TEST(StarStoreSignal, DefaultAndCustomBadgesShareSizeAndIcon) {
  auto plain = VZStarStoreSignal::VZStarStoreSignalWithDefault();
  auto row = VZStarStoreSignal::VZStarStoreSignalWithTextFont(kit::Font{.pointSize = 11}, kit::Color{1, 0, 0, 1});
  // The icon's 14 and the label's 26 fill the 40 of the badge exactly. The custom font changes the
  // point size but none of the frames.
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

TEST(NailCard, FansPrintInTenThousands) {
  // Up to and including 10000 the count prints as it is; above that it is divided by 10000 and
  // rounded to two decimals. So 123456 gives 12.3456 and prints 12.35万, while 99999 rounds up to
  // 10.00万. An absent count prints as 0.
  const std::vector<std::pair<std::optional<int64_t>, std::string>> rows{
      {9999, "9999"},      {10000, "10000"},   {10001, "1.00万"},   {25000, "2.50万"},
      {123456, "12.35万"}, {99999, "10.00万"}, {std::nullopt, "0"},
  };
  for (const auto& [fans, text] : rows) EXPECT_EQ(VZStoreNailFeedCell::fansText(fans), text) << text;
}

class NailCardTest : public ::testing::Test {
 protected:
  void SetUp() override {
    grid = kit::make<lq::WaterfallGridView>();
    grid->initWithFrame({0, 0, 375, 600});
    card = kit::make<VZStoreNailFeedCell>();
    card->initWithFrame({0, 0, 178, 150});
    // This is the cell's own method, not the fixture's SetUp. It runs once, after the frame is set
    // and before the first fill.
    card->setUp();
  }
  // Every fill starts with the reuse step, so even the first one treats the cell as recycled. The
  // layout is forced at the end because the tests read frames straight away. A null entry asks for
  // the join card.
  void fill(const std::shared_ptr<kit::Object>& entry, int64_t index) {
    card->prepareForReuse();
    card->fillCellWithObject(*grid, entry, index);
    card->layoutIfNeeded();
  }
  // Apart from the verification status the person is the same each time, so a difference between
  // two cards comes from the status or the index. The 25000 fans are read back as 2.50万.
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

TEST_F(NailCardTest, OwnerMarkOnTheFirstCardCertifiedMarkElsewhere) {
  fill(person(1), 0);
  EXPECT_FALSE(card->identifyImage()->isHidden());
  EXPECT_TRUE(card->identifyImage()->image());
  // The owner mark ends 16 before the card's right edge: 131 + 31 = 162 of 178. The certified mark
  // below ends 7 before it, at 171.
  EXPECT_EQ(card->identifyImage()->frame(), kit::Rect(131, 7, 31, 15));
  EXPECT_TRUE(card->nailIdtntify()->isHidden()) << "never on the first card";
  EXPECT_EQ(card->lblFollowNum()->text(), "2.50万");
  EXPECT_EQ(card->lblPostNum()->text(), "3");

  // Only status 1 earns the certified mark. An absent status and the value 2 count as not
  // certified.
  const std::vector<std::pair<std::optional<int64_t>, bool>> rows{
      {1, true}, {0, false}, {std::nullopt, false}, {2, false}};
  for (const auto& [verify, shown] : rows) {
    // Index 1 follows the first card in the same cell, so the first pass also shows that the owner
    // mark and its picture were taken away. The -1 further down is just the printed form of an
    // absent status.
    fill(person(verify), 1);
    EXPECT_TRUE(card->identifyImage()->isHidden());
    EXPECT_FALSE(card->identifyImage()->image()) << "cleared on reuse";
    EXPECT_EQ(!card->nailIdtntify()->isHidden(), shown) << verify.value_or(-1);
    if (shown) {
      EXPECT_EQ(card->nailIdtntify()->frame(), kit::Rect(120, 7, 51, 15));
    }
  }
}

TEST_F(NailCardTest, APersonsCardReusedForTheJoinCardShowsOnlyTheJoinParts) {
  fill(person(1), 2);
  EXPECT_EQ(card->lblName()->text(), "小鹿");
  fill(nullptr, 3);
  EXPECT_FALSE(card->addImage()->isHidden());
  EXPECT_EQ(card->lblAdd()->text(), "我要加入");
  EXPECT_EQ(card->lblInfo()->text(), "我是这里的美甲师");
  EXPECT_EQ(card->lblInfo()->frame(), kit::Rect(10, 120, 158, 20));
  // The list is given its element type outright because labels, buttons and image views have no
  // common type to deduce.
  for (const auto& v : std::initializer_list<std::shared_ptr<kit::View>>{card->headerImage(), card->lblName(),
                                                                         card->lblPost(), card->lblFollowNum(),
                                                                         card->nailIdtntify(), card->identifyImage()})
    EXPECT_TRUE(v->isHidden());
  // The name is emptied as well as hidden, so no old text can come back with the label.
  EXPECT_EQ(card->lblName()->text(), "");
  // The way back is checked too: a person after the join card must hide the add picture and bring
  // the header picture back.
  fill(person(0), 4);
  EXPECT_TRUE(card->addImage()->isHidden());
  EXPECT_FALSE(card->headerImage()->isHidden());
  // The row height is 150 for a null entry as well, at a width other than the card's own.
  EXPECT_EQ(VZStoreNailFeedCell::rowHeightForObject(nullptr, 100), 150);
}

}  // namespace
