// The goods page's block, rows and bar on their own: layouts from the screen width and the goods.
#include <gtest/gtest.h>

#include "GoodsFixture.h"
#include "foundation/views/UIColor+Hex.h"
#include "foundation/views/VZFont.h"
#include "goods/VZGoodsDetailBottomView.h"
#include "goods/VZGoodsDetailEvaHeaderCell.h"
#include "goods/VZGoodsDetailLayout.h"
#include "goods/VZGoodsDetailShopInfoCell.h"
#include "goods/VZGoodsDetailStoreAddressCell.h"
#include "goods/VZGoodsDetailTopView.h"
#include "goods/VZGoodsDetailTradAreaCell.h"
#include "goods/VZGoodsTagCell.h"
#include "kit/controls/Button.h"
#include "kit/controls/Label.h"
#include "kit/controls/PageControl.h"
#include "kit/lists/ScrollView.h"
#include "kit/system/Device.h"
#include "lq/views/StarRatingView.h"
#include "service/records/VZEvalutionItem.h"
#include "service/records/VZRedPacketItem.h"
#include "support/TextMeasuring.h"

namespace goodstest {
namespace {

// Gives the tests fixed character widths, so that expected frames can be worked out by hand: a
// wide character is as wide as the font size and a Latin one half of that. The main screen is
// shared by the process and one test resizes it, so it is reset after each test for the others to
// find their 375 points.
class GoodsViews : public ::testing::Test {
 protected:
  void TearDown() override { kit::Screen::main().resetForTests(); }
  lqtest::FixedTextMeasuring measuring;
};

// Takes its width from the main screen at the time of the call, so a test that wants another width
// must set the screen first. The block starts out 105 points taller than it is wide; its real
// height is asked for with getSelfHeight.
std::shared_ptr<VZGoodsDetailTopView> block(const json& goods) {
  auto top = kit::make<VZGoodsDetailTopView>();
  const double w = kit::Screen::main().bounds().size.width;
  top->initWithFrame({0, 0, w, w + 105}, goodsItem(goods));
  return top;
}

// The value stays text, as in an answer from the server, so a test can also pass something that is
// not a number.
std::shared_ptr<VZRedPacketItem> packet(const std::string& value) {
  auto red = kit::make<VZRedPacketItem>();
  red->red_value = value;
  return red;
}

TEST_F(GoodsViews, TheBlocksHeightAndPlacesFollowTheWidthHighlightsAndStrip) {
  const std::string longest(120, 'x');  // 120 × 6 points: wider than any line
  // One line of highlights makes the panel 38 points high and two lines make it 64; none means no
  // panel at all. The over-wide text comes both first and last, since it needs a line to itself in
  // either place.
  struct Row {
    double width;
    json services;
    double highlights;  // the panel's height, 0 for none
  } rows[] = {
      {375, json::array(), 0},
      {375, {"上门服务"}, 38},
      {375, {longest, "上门服务"}, 64},
      {375, {"上门服务", longest}, 64},
      {320, {"上门服务", "免费卸甲", "手部护理", "足部护理"}, 64},
      {414, {"上门服务", "免费卸甲"}, 38},
  };
  for (const auto& row : rows) {
    // Must come before block(), which reads the screen's width.
    kit::Screen::main().setForTests({row.width, 736}, 2);
    json goods = goodsAnswer();
    goods["store_info"]["extinfo"]["c_services"] = row.services;
    auto top = block(goods);
    const std::string at = std::to_string(row.width) + " " + row.services.dump();
    // For 375 points and two lines of highlights this is 375 + 115 + 64 = 554.
    EXPECT_EQ(top->getSelfHeight(), row.width + 115 + row.highlights) << at;
    EXPECT_EQ(top->birghtSpotBackView() != nullptr, row.highlights > 0) << at;
    // An over-wide highlight must be cut to its line and not run on. The small tolerance allows
    // for rounding in the sums of widths.
    if (top->birghtSpotBackView()) {
      EXPECT_EQ(top->birghtSpotBackView()->frame().size.height, row.highlights) << at;
      for (const auto& v : top->birghtSpotBackView()->subviews())
        EXPECT_LE(v->frame().maxX(), row.width - 15 + 1e-9) << at << " a highlight runs past the line";
    }
    // Three facts in thirds of the width, under the prices.
    ASSERT_EQ(top->factLabels().size(), 3u);
    // At 375 points a third is 115, so the facts start at 15, 130 and 245.
    const double third = (row.width - 30) / 3;
    for (size_t i = 0; i < 3; ++i) {
      EXPECT_DOUBLE_EQ(top->factLabels()[i]->frame().x(), 15 + third * i) << at;
      EXPECT_EQ(top->factLabels()[i]->frame().y(), 79) << at;
    }
    EXPECT_EQ(top->discountLabel()->frame().y(), 46) << at;
    // Giving the block a packet adds the strip after it was laid out. The height grows by 62, from
    // 554 to 616 in the example above, and the strip sits below the highlights, so its y grows
    // with their panel.
    top->setHasStoreRedPacketsWith({packet("10")});
    EXPECT_EQ(top->getSelfHeight(), row.width + 177 + row.highlights) << at;
    EXPECT_EQ(top->storeRedView()->frame().y(), row.width + 105 + 12 + row.highlights) << at;
  }
}

TEST_F(GoodsViews, TheBlockShowsPricesFactsMarksAndSoldOut) {
  // Values 1 and 2 each show one mark, 3 shows both, and 0 and 4 show none.
  struct Row {
    int64_t isSubscribe;
    size_t marks;
  } rows[] = {{0, 0}, {1, 1}, {2, 1}, {3, 2}, {4, 0}};
  for (const auto& row : rows) {
    auto top = block(goodsAnswer(row.isSubscribe));
    ASSERT_EQ(top->marks().size(), row.marks) << row.isSubscribe;
    // Marks are chained to what stands left of them: the first starts 10 points after the original
    // price and the second 4 points after the first, so a longer price pushes both along.
    if (row.marks == 2) {
      EXPECT_EQ(top->marks()[1]->frame().x(), top->marks()[0]->frame().maxX() + 4);
    }
    if (row.marks > 0) {
      EXPECT_EQ(top->marks()[0]->frame().x(), top->originalLabel()->frame().maxX() + 10);
    }
  }
  auto top = block(goodsAnswer());
  EXPECT_EQ(top->goodsNameLabel()->text(), "法式渐变");
  EXPECT_EQ(top->discountLabel()->text(), "￥88.00");
  EXPECT_EQ(top->originalLabel()->text(), "￥132.50");
  EXPECT_EQ(top->factLabels()[0]->text(), "耗时：60分钟");
  EXPECT_EQ(top->factLabels()[1]->text(), "保持：14天");
  EXPECT_EQ(top->factLabels()[2]->text(), "已预约：36人");
  EXPECT_EQ(top->pageControl()->numberOfPages(), 2);

  // A price wider than 120 points keeps 120; missing numbers show no "(null)".
  json wide = goodsAnswer();
  // With its sign and decimals this price needs more than the 120 points allowed. The original
  // price follows the capped width, not the text's, and so starts at 147.
  wide["discount_price"] = "12345678";
  wide.erase("keep_time");
  wide.erase("sales_num");
  top = block(wide);
  EXPECT_EQ(top->discountLabel()->frame().size.width, 120);
  EXPECT_EQ(top->originalLabel()->frame().x(), 147);
  // A missing number leaves its place empty while the caption and the unit stay.
  EXPECT_EQ(top->factLabels()[1]->text(), "保持：天");
  EXPECT_EQ(top->factLabels()[2]->text(), "已预约：人");

  // Counts the sold-out labels lying directly on the picture strip.
  auto labelsOver = [](const VZGoodsDetailTopView& t) {
    size_t n = 0;
    for (const auto& v : t.swipeView()->subviews())
      if (auto l = std::dynamic_pointer_cast<kit::Label>(v); l && l->text() == "已下架") ++n;
    return n;
  };
  // The method looks at the goods' status itself, so calling it for goods on sale adds nothing.
  top->setGoodsShotSoldOut();
  EXPECT_EQ(labelsOver(*top), 0u) << "on sale";
  json off = goodsAnswer();
  off["status"] = 0;
  top = block(off);
  top->setGoodsShotSoldOut();
  EXPECT_EQ(labelsOver(*top), 1u);
}

TEST_F(GoodsViews, RedPacketChipsShowWholeYuanHalvesToEven) {
  auto top = block(goodsAnswer());
  // Both halves go to the even neighbour: 10.5 down to 10 and 11.5 up to 12. Rounding halves up
  // would give 11 for the first. A text that is not a number counts as 0 and still gets its chip.
  top->setHasStoreRedPacketsWith({packet("10.5"), packet("11.5"), packet("8"), packet("abc")});
  ASSERT_TRUE(top->storeRedView());
  std::shared_ptr<kit::ScrollView> strip;
  for (const auto& v : top->storeRedView()->subviews())
    if (auto s = std::dynamic_pointer_cast<kit::ScrollView>(v)) strip = s;
  ASSERT_TRUE(strip);
  std::vector<std::string> titles;
  double widths = 0;
  // The strip may hold other views too, so only buttons are taken as chips.
  for (const auto& v : strip->subviews()) {
    if (auto chip = std::dynamic_pointer_cast<kit::Button>(v)) {
      titles.push_back(chip->titleForState(kit::ControlStateNormal).value_or(""));
      widths += chip->frame().size.width;
    }
  }
  EXPECT_EQ(titles, (std::vector<std::string>{"￥10", "￥12", "￥8", "￥0"}));
  // Each of the four chips adds 7 points of spacing to the scrolled width.
  EXPECT_EQ(strip->contentSize().width, widths + 7 * 4);
}

TEST_F(GoodsViews, TagChipsAreLaidOutOnceFromTheirWidths) {
  auto cell = kit::make<VZGoodsTagCell>();
  cell->initWithStyle(kit::TableViewCellStyle::Default, "tags");
  json goods = goodsAnswer();
  // One tag of wide characters and one of Latin letters, so both character widths enter the
  // layout.
  goods["goods_info"]["sort_list"] = {"法式", "ab"};
  cell->assigmentGoodsTagCellWith(goodsItem(goods));
  std::vector<kit::Rect> chips;
  for (const auto& v : cell->tagScrollView()->subviews())
    if (std::dynamic_pointer_cast<kit::Button>(v)) chips.push_back(v->frame());
  ASSERT_EQ(chips.size(), 2u);
  // Every chip is its text plus 15 points, with 5 points before it. The first covers 5 to 44, and
  // the second starts at 49.
  EXPECT_EQ(chips[0].x(), 5);
  EXPECT_EQ(chips[0].size.width, 24 + 15);  // two wide characters at 12 points
  EXPECT_EQ(chips[1].x(), 5 + 39 + 5);
  // The second chip is 12 + 15 = 27 wide and ends at 49 + 27 = 76, which is also the content's
  // width.
  EXPECT_EQ(cell->tagScrollView()->contentSize().width, 39 + 27 + 10);
  // Another goods later changes nothing; a goods without tags still counts as laid out.
  goods["goods_info"]["sort_list"] = {"x", "y", "z"};
  cell->assigmentGoodsTagCellWith(goodsItem(goods));
  // Still two chips, not three and not five: the second goods neither replaces nor adds any.
  size_t after = 0;
  for (const auto& v : cell->tagScrollView()->subviews())
    if (std::dynamic_pointer_cast<kit::Button>(v)) ++after;
  EXPECT_EQ(after, 2u);
  auto bare = kit::make<VZGoodsTagCell>();
  bare->initWithStyle(kit::TableViewCellStyle::Default, "tags");
  goods["goods_info"].erase("sort_list");
  bare->assigmentGoodsTagCellWith(goodsItem(goods));
  // The flag is set even when there was nothing to lay out, so goods with tags given to this cell
  // later would not be laid out either.
  EXPECT_TRUE(bare->isLoadTag());
}

TEST_F(GoodsViews, TheDistrictRowCollapsesAfterTenNames) {
  // Ten names are the limit. Up to there the expanded flag makes no difference and there is no
  // arrow; from eleven on an arrow shows in both states and costs 20 points of height.
  struct Row {
    size_t count;
    bool expanded;
    size_t shown;
    std::string arrow;
    double extra;
  } rows[] = {
      {0, false, 0, "", 0},          {10, false, 10, "", 0}, {10, true, 10, "", 0}, {11, false, 10, "citySelectV", 20},
      {11, true, 11, "arrowUp", 20},
  };
  for (const auto& row : rows) {
    json goods = goodsAnswer(2);
    goods["store_info"]["extinfo"]["store_business_district"] = districts(row.count);
    auto item = goodsItem(goods);
    auto cell = kit::make<VZGoodsDetailTradAreaCell>();
    cell->initWithStyle(kit::TableViewCellStyle::Default, "area");
    cell->assigmentTradAreaCell(item, row.expanded);
    std::string expected;
    // Builds the text the cell should show: the names numbered from 1, with a comma and two spaces
    // before each one but the first.
    for (size_t i = 0; i < row.shown; ++i) expected += (i ? ",  商圈" : "商圈") + std::to_string(i + 1);
    const std::string at = std::to_string(row.count) + (row.expanded ? " expanded" : " collapsed");
    EXPECT_EQ(cell->areaLabel()->text(), expected) << at;
    EXPECT_EQ(cell->tipLabel()->text(), "服务商圈：") << at;
    EXPECT_EQ(cell->moreImageName(), row.arrow) << at;
    EXPECT_EQ(cell->moreButton()->isHidden(), row.arrow.empty()) << at;
    if (!row.arrow.empty()) {
      EXPECT_EQ(cell->moreButton()->accessibilityLabel(), row.expanded ? "收起" : "查看更多") << at;
    }
    // 30 and the names' height in 13 points within W − c − 50, c being the caption's 60 + 5.
    const double names = vzgoodsdetail::textHeight(expected, vzfont::appFont(13), 375 - 65 - 50);
    EXPECT_DOUBLE_EQ(VZGoodsDetailTradAreaCell::getTradAreaHeightWith(item, row.expanded), 30 + names + row.extra)
        << at;
  }
  {
    json goods = goodsAnswer(2);
    goods["store_info"]["extinfo"]["store_business_district"] = districts(11);
    EXPECT_GT(VZGoodsDetailTradAreaCell::getTradAreaHeightWith(goodsItem(goods), true),
              VZGoodsDetailTradAreaCell::getTradAreaHeightWith(goodsItem(goods), false))
        << "the expanded row measures the longer text";
  }
  // No shop, no extension: an empty list.
  json bare = goodsAnswer(2);
  bare["store_info"].erase("extinfo");
  EXPECT_EQ(VZGoodsDetailTradAreaCell::joinedAreas(goodsItem(bare), true), "");
  bare.erase("store_info");
  // Without names only the fixed 30 points remain.
  EXPECT_EQ(VZGoodsDetailTradAreaCell::getTradAreaHeightWith(goodsItem(bare), false), 30);
}

TEST_F(GoodsViews, DistancesSwitchToKilometresAtOneThousandMetres) {
  // The unit is chosen from the unrounded distance. 999.6 is below 1000, so it stays in metres and
  // then rounds to 1000m, while 1000 itself gives 1.0km. Below 100 the number is padded with a
  // space, as 50 shows.
  struct Row {
    double metres;
    std::string text;
  } rows[] = {{50, "距我 50m"}, {999, "距我999m"}, {999.6, "距我1000m"}, {1000, "距我1.0km"}, {12345, "距我12.3km"}};
  for (const auto& row : rows) EXPECT_EQ(VZGoodsDetailStoreAddressCell::distanceText(row.metres), row.text);
}

TEST_F(GoodsViews, TheShopRowPinsAVerifiedNameAndColoursTheGrades) {
  auto cell = kit::make<VZGoodsDetailShopInfoCell>();
  cell->initWithStyle(kit::TableViewCellStyle::Default, "shop");
  // The name and the badge are placed from the cell's width during layout, so the frame has to be
  // set before layoutIfNeeded.
  cell->setFrame({0, 0, 375, 105});
  // No summary yet: five lit stars and empty grades.
  cell->assigmentShopInfoCell(goodsItem(), nullptr);
  EXPECT_EQ(cell->starView()->scorePercent(), 1);
  EXPECT_EQ(cell->formLabel()->text(), "");
  cell->layoutIfNeeded();
  EXPECT_EQ(cell->shopNameLabel()->text(), "甲漆坊天河店");
  // Six wide characters at 14 points make 84, plus 3 spare points. The badge then follows 1.5
  // points after the label.
  EXPECT_EQ(cell->shopNameLabel()->frame().size.width, 6 * 14 + 3);
  EXPECT_FALSE(cell->certifiImageView()->isHidden());
  EXPECT_EQ(cell->certifiImageView()->frame().x(), cell->shopNameLabel()->frame().maxX() + 1.5);

  json wide = goodsAnswer();
  // 30 Latin letters at 7 points and 5 wide characters at 14 make 280, more than the 240 the row
  // allows, so the width stops there and leaves room for the badge.
  wide["store_info"]["store_name"] = std::string(30, 'n') + "美甲工作室";
  cell->assigmentShopInfoCell(goodsItem(wide), nullptr);
  cell->layoutIfNeeded();
  EXPECT_EQ(cell->shopNameLabel()->frame().size.width, 375 - 135);

  auto unverified = kit::make<VZGoodsDetailShopInfoCell>();
  unverified->initWithStyle(kit::TableViewCellStyle::Default, "shop");
  unverified->setFrame({0, 0, 375, 105});
  // 0, 2 and null all count as unverified.
  for (const json& verify : {json(0), json(2), json(nullptr)}) {
    json shop = goodsAnswer();
    shop["store_info"]["store_verify"] = verify;
    unverified->assigmentShopInfoCell(goodsItem(shop), nullptr);
    unverified->layoutIfNeeded();
    EXPECT_TRUE(unverified->certifiImageView()->isHidden()) << verify.dump();
    // With no badge to make room for, the name may run to 35 points from the row's right edge,
    // here 340.
    EXPECT_EQ(unverified->shopNameLabel()->frame().maxX(), 375 - 30 - 5) << verify.dump();
  }

  auto summary = lq::modelOfClass<VZEvalutionItem>(json{{"total_store_grade",
                                                         {{"average_grade", 4.4},
                                                          {"average_image_grade", 4.5},
                                                          {"average_punctual_grade", 5},
                                                          {"average_effect_grade", 4},
                                                          {"average_server_grade", 3}}}});
  // The same cell is filled again, now with a summary but no shop. The grades must change while
  // the name from the last goods stays.
  json shopless = goodsAnswer();
  shopless.erase("store_info");
  cell->assigmentShopInfoCell(goodsItem(shopless), summary);
  EXPECT_EQ(cell->shopNameLabel()->text(), std::string(30, 'n') + "美甲工作室") << "kept without a shop";
  // The average is taken out of five: 4.4 / 5 = 0.88.
  EXPECT_DOUBLE_EQ(cell->starView()->scorePercent(), 0.88);
  cell->starView()->layoutIfNeeded();
  EXPECT_NEAR(cell->starView()->foregroundStarView()->frame().size.width, 70.7, 1e-9);
  // Whole grades show without decimals, so 5 stays "5" while 4.5 keeps its fraction.
  const std::pair<kit::Label*, std::string> grades[] = {{cell->formLabel().get(), "形象 4.5"},
                                                        {cell->timeLabel().get(), "守时 5"},
                                                        {cell->effectLabel().get(), "效果 4"},
                                                        {cell->serviceLabel().get(), "服务 3"}};
  for (const auto& [label, text] : grades) {
    ASSERT_TRUE(label->attributedText()) << text;
    const auto& styled = *label->attributedText();
    EXPECT_EQ(styled.string(), text);
    EXPECT_EQ(styled.attributesAt(0).foregroundColor, colorWithHex(0x666666)) << text;
    // Positions count characters, not bytes: two for the caption, one for the space, so 3 is the
    // first digit of the grade.
    EXPECT_EQ(styled.attributesAt(3).foregroundColor, colorWithHex(0xFF4770)) << text;
  }
}

TEST_F(GoodsViews, TheEvaluationHeaderCountsAndHintsOnlyWithEvaluations) {
  auto cell = kit::make<VZGoodsDetailEvaHeaderCell>();
  cell->initWithStyle(kit::TableViewCellStyle::Default, "header");
  // A missing summary and a count of zero are different cases: the first shows no number and the
  // second shows 0. The hint needs at least one evaluation.
  struct Row {
    std::optional<int64_t> count;  // nothing: no summary
    std::string title;
    bool hint;
  } rows[] = {{std::nullopt, "用户评价", false}, {0, "用户评价（0）", false}, {12, "用户评价（12）", true}};
  for (const auto& row : rows) {
    auto summary = row.count
                       ? lq::modelOfClass<VZEvalutionItem>(json{{"evaluation_count", {{"all_count", *row.count}}}})
                       : nullptr;
    // One cell goes through all the rows, so each call must set the title and the hint's
    // visibility anew and not rely on a fresh cell.
    cell->assigmentEvaHeaderCell(summary);
    EXPECT_EQ(cell->titleLabel()->text(), row.title);
    EXPECT_EQ(cell->rightButton()->isHidden(), !row.hint) << row.title;
    EXPECT_FALSE(cell->rightButton()->isUserInteractionEnabled());
  }
}

TEST_F(GoodsViews, TheBottomBarCentresItsButtonsInItsHeight) {
  auto bar = kit::make<VZGoodsDetailBottomView>();
  bar->initGoodsBottomWithFrame({0, 614, 375, 53});
  // Frames are relative to the bar, so its y of 614 plays no part: (53 − 30) / 2 = 11.5, and (53 −
  // 37) / 2 = 8 for the other button.
  EXPECT_EQ(bar->contactServiceButton()->frame(), (kit::Rect{0, 11.5, 120, 30}));
  // The order button keeps 15 points to the right edge, which puts its x at 261.
  EXPECT_EQ(bar->orderButton()->frame(), (kit::Rect{375 - 15 - 99, 8, 99, 37}));
  // No delegate: the taps do nothing.
  bar->contactServiceAction();
  bar->orderAction();
}

}  // namespace
}  // namespace goodstest
