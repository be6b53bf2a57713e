/*
 * Shows a post's evaluation: picture, title, price and shop above a dividing line, and a row of
 * four grades below it. The children are created once in initWithFrame, filled from the post by
 * fillEvatuationViewData, and placed in layoutSubviews. Filling changes contents only and then
 * requests a layout. Each grade is a small view of its own that places its name and value side by
 * side.
 */
#include "ui/controls/VZContentEvatuationView.h"

#include <cmath>
#include <nlohmann/json.hpp>

#include "foundation/images/UIImage+Extend.h"
#include "foundation/images/UIImageView+WebImage.h"
#include "foundation/values/VZStringUtil.h"
#include "foundation/views/UIColor+Hex.h"
#include "foundation/views/VZFont.h"
#include "kit/controls/ImageView.h"
#include "kit/controls/Label.h"
#include "kit/graphics/Image.h"
#include "kit/system/Device.h"
#include "lq/Convert.h"
#include "service/records/VZEvalutionItem.h"
#include "service/records/VZImageItem.h"
#include "service/records/VZNewPostDetail1Item.h"
#include "ui/controls/VZFeedViews.h"

namespace {

// Names, colours, the grades listed in fillEvatuationViewData and scroeViews_ are matched by
// index, so a change of order has to be made in all of them.
const char* const kGradeNames[] = {"质量 :", "效果 :", "形象 :", "守时 :"};
constexpr int64_t kGradeColors[] = {0xF8A544, 0xF8A544, 0x87C054, 0x87C054};

// A value as the service sent it (4.5 as 4.5, 5 as 5); a missing one shows empty.
std::string asSent(const std::optional<double>& value) {
  // A value that the conversion gives no text for also comes out empty.
  return value ? lq::convert::textOf(nlohmann::json(*value)).value_or("") : "";
}

std::shared_ptr<kit::Label> label(const std::shared_ptr<kit::View>& parent, double size, int64_t hex) {
  auto l = vzfeed::label(parent, {}, size, hex);
  l->setBackgroundColor(kit::Color::clearColor());
  return l;
}

}  // namespace

void VZContentEvatuationScroeView::initWithFrame(const kit::Rect& frame) {
  kit::View::initWithFrame(frame);
  const auto me = self<kit::View>();
  lblName_ = label(me, 13, 0x999999);
  lblScore_ = label(me, 13, 0x999999);
}

void VZContentEvatuationScroeView::fillContentWithName(const std::string& name, const std::string& scroe) {
  lblName_->setText(name);
  lblScore_->setText(scroe);
}

void VZContentEvatuationScroeView::layoutSubviews() {
  kit::View::layoutSubviews();
  // Every name is as wide as the widest, "质量 :".
  const double nameWidth = std::ceil(VZStringUtil::getSizeWith(kGradeNames[0], vzfont::appFont(13), {1000, 20}).width);
  // The shared name width makes the values start at the same x in each grade view, 2 points after
  // the name column.
  lblName_->setFrame({0, 15, nameWidth, 20});
  lblScore_->setFrame({nameWidth + 2, 15, 40, 20});
  // Until a colour is given, the value keeps the grey 0x999999 it was created with.
  if (textColor_) lblScore_->setTextColor(*textColor_);
}

void VZContentEvatuationView::initWithFrame(const kit::Rect& frame) {
  kit::View::initWithFrame(frame);
  const auto me = self<kit::View>();
  goodsImage_ = vzfeed::child<kit::ImageView>(me);
  goodsImage_->setContentMode(kit::ContentMode::ScaleAspectFill);
  // Aspect fill scales the picture past its frame when the proportions differ; clipping cuts off
  // the surplus.
  goodsImage_->setClipsToBounds(true);
  lblGoodsTitle_ = label(me, 14, 0x666666);
  goodsPriceImage_ = vzfeed::child<kit::ImageView>(me);
  storeImage_ = vzfeed::child<kit::ImageView>(me);
  lblStoreName_ = label(me, 13, 0x999999);
  lblPrice_ = label(me, 13, 0xFF4770);
  lineImageView_ = vzfeed::child<kit::ImageView>(me);
  // The grade views must exist before filling or layout, which use them without a null check.
  for (size_t i = 0; i < scroeViews_.size(); ++i) {
    scroeViews_[i] = vzfeed::child<VZContentEvatuationScroeView>(me);
    scroeViews_[i]->setTextColor(colorWithHex(kGradeColors[i]));
  }
}

void VZContentEvatuationView::fillEvatuationViewData(const std::shared_ptr<VZNewPostDetail1Item>& post) {
  const auto evaluation = post ? post->evalutionItem : nullptr;
  // Without a post or an evaluation the view keeps whatever it showed before.
  if (!evaluation) return;
  // With no goods picture in the evaluation, the image view is left as it was; the texts below are
  // replaced even when missing, by an empty string.
  if (evaluation->goodsImage) imageWithUrlStr(goodsImage_, evaluation->goodsImage->getDefaultImageURL(), nullptr);
  lblGoodsTitle_->setText(evaluation->title.value_or(""));
  goodsPriceImage_->setImage(resourceImage("3tagGroupMoney@2x", "png"));
  lblPrice_->setText(evaluation->price.value_or(""));
  storeImage_->setImage(resourceImage("3tagDetailStore@2x", "png"));
  if (auto line = resourceImage("3tagbaseLine@2x", "png"))
    lineImageView_->setImage(line->resizableImageWithCapInsets({15, 0, 1, 1}, kit::ImageResizingMode::Stretch));
  lblStoreName_->setText(evaluation->store_name.value_or(""));
  // Same order as kGradeNames: the first value goes beside "质量 :", the last beside "守时 :".
  const std::optional<double> grades[] = {evaluation->server_grade, evaluation->effect_grade, evaluation->image_grade,
                                          evaluation->punctual_grade};
  for (size_t i = 0; i < scroeViews_.size(); ++i)
    scroeViews_[i]->fillContentWithName(kGradeNames[i], asSent(grades[i]));
  setNeedsLayout();
}

// Frames are chained, each read from the one set before it, so the order of these lines matters.
// Only the widths of the title, shop name and line depend on the view's own width.
void VZContentEvatuationView::layoutSubviews() {
  kit::View::layoutSubviews();
  setBackgroundColor(kit::Color::clearColor());
  const double w = bounds().size.width;
  goodsImage_->setFrame({15, 14, 90, 75});
  // The picture ends at 15 + 90 = 105, so the text column starts at 120; in a width of 375 the
  // title gets 375 - 120 - 15 = 240.
  const double x = goodsImage_->frame().maxX() + 15;
  lblGoodsTitle_->setFrame({x, 19, w - x - 15, 20});
  // The title ends at 39, which puts the price icon at 51 to 63 and the shop icon at 78 to 91.
  goodsPriceImage_->setFrame({x, lblGoodsTitle_->frame().maxY() + 12, 9, 12});
  lblPrice_->setFrame({goodsPriceImage_->frame().maxX() + 2, goodsPriceImage_->frame().origin.y, 200, 13});
  storeImage_->setFrame({x, goodsPriceImage_->frame().maxY() + 15, 13, 13});
  const double nameX = storeImage_->frame().maxX() + 2;
  lblStoreName_->setFrame({nameX, storeImage_->frame().origin.y, w - nameX - 15, 13});
  // The picture ends at 89, so the line lies at 103 and the grade row starts at 104.
  lineImageView_->setFrame({15, goodsImage_->frame().maxY() + 14, w - 30, 1});
  // A quarter of the screen width less the two 15-point margins.
  const double gradeWidth = (kit::Screen::main().bounds().size.width - 30) / 4;
  // On a screen 375 wide each grade gets 345 / 4 = 86.25, so they start at 15, 101.25, 187.5 and
  // 273.75. The width comes from the screen, not from this view, so a narrower view does not
  // shrink the row.
  for (size_t i = 0; i < scroeViews_.size(); ++i)
    scroeViews_[i]->setFrame(
        {15 + gradeWidth * static_cast<double>(i), lineImageView_->frame().maxY(), gradeWidth, 50});
}
