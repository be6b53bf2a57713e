/*
 * Checks two views that show an evaluation, without opening a full page. The first is the block
 * inside a post: a JSON record goes through the post service's conversion, fills the block, and
 * texts and frames are compared after a layout. The second is the compact list row, whose height
 * is computed from the item before a cell exists and whose grades, stars and time are read back
 * from a filled cell.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "EvaluationFixture.h"
#include "evaluation/VZEvalutionListCell.h"
#include "foundation/values/VZStringUtil.h"
#include "foundation/views/VZFont.h"
#include "kit/controls/Button.h"
#include "kit/controls/ImageView.h"
#include "kit/controls/Label.h"
#include "kit/screens/ViewController.h"
#include "kit/system/Device.h"
#include "lq/views/StarRatingView.h"
#include "post/service/VZPostService.h"
#include "service/records/VZNewPostDetail1Item.h"
#include "support/ServiceEnvironment.h"
#include "support/TestEnvironment.h"
#include "support/TextMeasuring.h"
#include "ui/controls/VZContentEvatuationView.h"
#include "ui/controls/scoreView.h"

namespace evaltest {
namespace {

// Wraps the evaluation in the post fields these tests need and runs the service's own conversion,
// so a change in how grades or prices are parsed shows up here too.
std::shared_ptr<VZNewPostDetail1Item> sharedPost(const json& info) {
  auto post = kit::make<VZPostService>()->convertToDetailItem(
      {{"post_type", "post"}, {"is_share_order", 1}, {"evaluate_info", info}});
  return post;
}

TEST(PostEvaluationBlock, TextsAsSentAndGradeWidthsByScreen) {
  auto post = sharedPost({{"id", 8},
                          {"title", "法式渐变"},
                          {"price", 99.9},
                          {"store_name", "甲漆坊"},
                          {"server_grade", 4.5},
                          {"effect_grade", 5},
                          {"image_grade", "4"},
                          {"punctual_grade", nullptr}});
  ASSERT_TRUE(post);
  for (double width : {320.0, 375.0}) {
    // The screen is set before the block is built and laid out, and is released at the end of each
    // pass.
    kit::ScopedScreen screen({width, 568}, 2);
    auto block = kit::make<VZContentEvatuationView>();
    block->init();
    block->setFrame({0, 0, width, 150});
    block->fillEvatuationViewData(post);
    block->layoutIfNeeded();
    EXPECT_EQ(block->lblGoodsTitle()->text(), "法式渐变");
    EXPECT_EQ(block->lblPrice()->text(), "99.9");
    EXPECT_EQ(block->lblStoreName()->text(), "甲漆坊");
    const std::pair<std::string, std::string> grades[] = {
        {"质量 :", "4.5"}, {"效果 :", "5"}, {"形象 :", "4"}, {"守时 :", ""}};
    // Four equal columns between side margins of 15: (320 - 30) / 4 = 72.5 and (375 - 30) / 4 =
    // 86.25.
    const double gradeWidth = width == 320 ? 72.5 : 86.25;
    for (size_t i = 0; i < 4; ++i) {
      const auto& v = block->scroeViews()[i];
      EXPECT_EQ(v->lblName()->text(), grades[i].first) << i;
      EXPECT_EQ(v->lblScore()->text(), grades[i].second) << "a missing grade shows empty, never (null)";
      EXPECT_EQ(v->frame(), (kit::Rect{15 + gradeWidth * static_cast<double>(i), 104, gradeWidth, 50})) << width;
    }
    EXPECT_EQ(block->goodsImage()->frame(), (kit::Rect{15, 14, 90, 75}));
    // The title starts at 120 and stops 15 short of the right edge: at 320 it is 185 wide.
    EXPECT_EQ(block->lblGoodsTitle()->frame(), (kit::Rect{120, 19, width - 135, 20}));
  }
  // A whole price is shown without decimals, unlike 99.9 above.
  auto whole = sharedPost({{"price", 128}});
  auto block = kit::make<VZContentEvatuationView>();
  block->init();
  block->fillEvatuationViewData(whole);
  EXPECT_EQ(block->lblPrice()->text(), "128");
}

TEST(CompactEvaluationRow, HeightGradesAndTime) {
  lqtest::FixedTextMeasuring fixed;
  auto bare = evaluation(0, "");
  EXPECT_EQ(VZEvalutionListCell::heightForEvalutionListCell(bare), 100) << "no text: 100 points";
  auto item = evaluation(0, "很好");
  // Text adds its own height at 13 points, wrapped at 375 - 70 = 305, to the 100 of a bare row.
  EXPECT_DOUBLE_EQ(VZEvalutionListCell::heightForEvalutionListCell(item),
                   100 + VZStringUtil::getLabelHeight("很好", vzfont::appFont(13), 375 - 70));
  auto cell = kit::make<VZEvalutionListCell>();
  cell->initWithStyle(kit::TableViewCellStyle::Default, "compact");
  cell->setEvalutionListCellData(item);
  EXPECT_EQ(cell->scroeView()->label1()->text(), "5.0") << "形象";
  EXPECT_EQ(cell->scroeView()->label2()->text(), "5.0") << "守时";
  EXPECT_EQ(cell->scroeView()->label3()->text(), "4.0") << "效果";
  EXPECT_EQ(cell->scroeView()->label4()->text(), "4.5") << "服务";
  // The star view takes a fraction of five, so an overall 4.6 becomes 0.92.
  EXPECT_DOUBLE_EQ(cell->startRateView()->scorePercent(), 4.6 / 5);
  EXPECT_EQ(cell->lblTimeLabel()->text(), "2026.12.01 18:00") << "local time with dots, to the minute";
}

}  // namespace
}  // namespace evaltest
