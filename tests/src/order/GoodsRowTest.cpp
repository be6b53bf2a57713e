// The goods row of the commit-order page and the goods header of the booking pages.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "foundation/values/VZStringUtil.h"
#include "foundation/views/VZFont.h"
#include "kit/controls/Button.h"
#include "kit/controls/ImageView.h"
#include "kit/controls/Label.h"
#include "kit/views/Input.h"
#include "kit/views/Window.h"
#include "order/commit/VZNailInfoCell.h"
#include "order/refunds/VZNailInfoView.h"
#include "service/orders/VZSubscribeListItem.h"
#include "service/records/VZGoodsInfoItem.h"
#include "service/records/VZImageItem.h"
#include "support/TestWindow.h"
#include "support/TextMeasuring.h"

namespace {

// Builds a bare cell without a table, so its size is just what the caller passes. Nothing is laid
// out here: a test that reads frames has to call layoutIfNeeded itself, while one that reads only
// texts or pictures can skip it.
std::shared_ptr<VZNailInfoCell> row(double width = 375, double height = 85) {
  auto cell = kit::make<VZNailInfoCell>();
  cell->initWithStyle(kit::TableViewCellStyle::Default, "commitOrderCellIdentifier21");
  cell->setFrame({0, 0, width, height});
  return cell;
}

TEST(GoodsRow, FillsTitleAndPriceAndLaysOutAnEightyFivePointRow) {
  // Declared before the cell and alive to the end of the test, so that the layout and the later
  // getSizeWith call both measure text while it is in place.
  lqtest::FixedTextMeasuring measuring;
  auto cell = row();
  auto goods = kit::make<VZSubscribeListItem>();
  goods->goods_title = "法式渐变美甲 加长版 含卸甲 超长的标题会被截成一行";
  // The price is held in hundredths, so 12850 has to read as 128.50 in the label.
  goods->discount_price = 12850;
  cell->assigmentNailInfoCellWith(goods);
  cell->layoutIfNeeded();
  EXPECT_EQ(cell->goodsNameLabel()->text(), *goods->goods_title);
  EXPECT_EQ(cell->goodsNameLabel()->numberOfLines(), 1);
  EXPECT_EQ(cell->priceTipLabel()->text(), "价格：");
  EXPECT_EQ(cell->discountPriceLabel()->text(), "￥128.50");

  const auto pic = cell->goodsImageView()->frame();
  // The picture is centred in the row: 12 above, 61 high and 12 below make 85. It ends at x 76,
  // and the title starts 13 points further on, at 89.
  EXPECT_EQ(pic, kit::Rect(15, 12, 61, 61));
  const auto title = cell->goodsNameLabel()->frame();
  EXPECT_EQ(title.origin.y, 17);
  EXPECT_EQ(title.origin.y + title.size.height, 32);
  EXPECT_EQ(title.origin.x, 89);
  EXPECT_EQ(title.origin.x + title.size.width, 375 - 15);
  const auto tip = cell->priceTipLabel()->frame();
  const auto price = cell->discountPriceLabel()->frame();
  EXPECT_EQ(tip.origin.y, 55);
  EXPECT_EQ(price.origin.y + price.size.height, 70);
  EXPECT_EQ(price.origin.x, tip.origin.x + tip.size.width);
  EXPECT_DOUBLE_EQ(tip.size.width, VZStringUtil::getSizeWith("价格：", vzfont::appFont(12), {1e9, 15}).width);
  // The caption is as wide as its text and the price takes the rest of the line, up to x 340. That
  // is also the left edge of the arrow, 375 - 15 - 20.
  EXPECT_EQ(price.origin.x + price.size.width, 375 - 35) << "the price ends 35 points before the edge";
  const auto arrow = cell->rightArrowImageView()->frame();
  EXPECT_EQ(arrow, kit::Rect(375 - 15 - 20, (85 - 20) / 2.0, 20, 20));
  EXPECT_FALSE(cell->rightArrowImageView()->image()) << "the arrow view stays empty";
}

TEST(GoodsRow, AGoodsWithoutPicturesOrPriceKeepsThePictureAndShowsZero) {
  auto cell = row();
  auto shown = kit::Image::imageNamed("3tagMeRightArrow");
  // A picture is set beforehand so that keeping it can be told from clearing it; with an empty
  // view both would look alike.
  cell->goodsImageView()->setImage(shown);
  auto goods = kit::make<VZSubscribeListItem>();
  goods->goods_info = kit::make<VZGoodsInfoItem>();
  cell->assigmentNailInfoCellWith(goods);
  EXPECT_EQ(cell->goodsImageView()->image(), shown);
  // Neither title nor price was set on the goods: a missing title becomes an empty text and a
  // missing price counts as zero.
  EXPECT_EQ(cell->goodsNameLabel()->text(), "");
  EXPECT_EQ(cell->discountPriceLabel()->text(), "￥0.00");
}

TEST(GoodsHeader, EnabledShowsTheArrowAndTakesTapsDisabledIgnoresThem) {
  auto window = lqtest::keyWindow();
  for (bool enable : {true, false}) {
    auto header = kit::make<VZNailInfoView>();
    header->initWithFrame({0, 44, 375, 86}, "img1", "法式渐变", "128.00", "", enable);
    // The counter lives inside the loop, so each header starts from zero. The handler holds it by
    // reference, which is why the header is taken off the window in the same pass.
    int taps = 0;
    header->backButton()->addTarget(
        this, [&] { ++taps; }, kit::ControlEventTouchUpInside);
    window->addSubview(header);
    header->layoutIfNeeded();
    // The button covers the whole header, so the tap below is aimed at the header and still has to
    // reach the button.
    EXPECT_EQ(header->backButton()->frame(), header->bounds());
    EXPECT_EQ(bool(header->backButton()->imageForState(kit::ControlStateNormal)), enable);
    kit::input::tap(header);
    EXPECT_EQ(taps, enable ? 1 : 0) << "enable " << enable;
    header->removeFromSuperview();
  }
  window->setHidden(true);
}

TEST(GoodsHeader, ThePriceReadsBehindItsCaptionAndIsNeverCut) {
  auto header = kit::make<VZNailInfoView>();
  // The prices go in without a currency sign. The header adds the sign for its accessors, and the
  // label puts the caption in front of that.
  header->initWithFrame({0, 0, 375, 94}, "img1", "法式渐变", "128.00", "168.00", true);
  header->layoutIfNeeded();
  EXPECT_EQ(header->discountPrice(), "￥128.00");
  EXPECT_EQ(header->originalPrice(), "￥168.00");
  EXPECT_EQ(header->discountPriceLabel()->text(), "价钱：￥128.00");
  const auto frame = header->discountPriceLabel()->frame();
  const double measured = VZStringUtil::getSizeWith("价钱：￥128.00", vzfont::appFont(12), {1e9, 15}).width;
  // The label gets 3 points more than the measured text, the slack that keeps the last digit from
  // being cut.
  EXPECT_DOUBLE_EQ(frame.size.width, measured + 3);
  EXPECT_EQ(frame.origin, kit::Point(89, 55));
  // The picture sits inside the button, so its frame is relative to the button, and moving or
  // hiding the button takes the picture along.
  EXPECT_EQ(header->goodsImageView()->superview(), header->backButton());
}

}  // namespace
