/*
 * Shows the evaluation attached to a post: picture, title, price, shop and four grades. Creation
 * makes the subviews without frames, fillEvatuationViewData puts the content in, and
 * layoutSubviews places everything from the current width. Filling touches the subviews directly,
 * so the view must have been initialised before it.
 */
#include "evaluation/VZContentEvatuationView.h"

#include <cfloat>
#include <cmath>

#include "foundation/images/UIImage+Extend.h"
#include "foundation/images/UIImageView+WebImage.h"
#include "foundation/values/VZMoney.h"
#include "foundation/views/UIColor+Hex.h"
#include "foundation/views/VZFont.h"
#include "kit/controls/ImageView.h"
#include "kit/controls/Label.h"
#include "service/VZEvalutionItem.h"
#include "service/VZImageItem.h"
#include "service/VZNewPostDetail1Item.h"
#include "ui/controls/VZFeedViews.h"

namespace {

// The order must match the grades array in fillEvatuationViewData, since both are read with the
// same index.
const char* const kGradeCaptions[] = {"质量 :", "效果 :", "形象 :", "守时 :"};

// A missing grade becomes an empty text, so the label shows its caption alone and not a 0.
std::string grade(const std::optional<int64_t>& value) {
  return value ? std::to_string(*value) : "";
}

}  // namespace

void VZContentEvatuationView::initWithFrame(const kit::Rect& frame) {
  kit::View::initWithFrame(frame);
  const auto me = self<kit::View>();
  goodsImageView_ = vzfeed::child<kit::ImageView>(me);
  goodsImageView_->setContentMode(kit::ContentMode::ScaleAspectFill);
  // Aspect fill lets a picture that isn't square spill over its 60 × 60 frame; clipping cuts it
  // off.
  goodsImageView_->setClipsToBounds(true);
  titleLabel_ = vzfeed::child<kit::Label>(me);
  titleLabel_->setFont(vzfont::appFont(15));
  titleLabel_->setTextColor(colorWithHex(0x333333));
  priceMark_ = vzfeed::child<kit::ImageView>(me);
  priceLabel_ = vzfeed::child<kit::Label>(me);
  priceLabel_->setFont(vzfont::appFont(15));
  priceLabel_->setTextColor(colorWithHex(0xFF4770));
  storeMark_ = vzfeed::child<kit::ImageView>(me);
  storeLabel_ = vzfeed::child<kit::Label>(me);
  storeLabel_->setFont(vzfont::appFont(13));
  storeLabel_->setTextColor(colorWithHex(0x999999));
  lineView_ = vzfeed::child<kit::ImageView>(me);
  for (int i = 0; i < 4; ++i) {
    auto l = vzfeed::child<kit::Label>(me);
    l->setFont(vzfont::appFont(13));
    l->setTextColor(colorWithHex(0x666666));
    gradeLabels_.push_back(l);
  }
}

void VZContentEvatuationView::fillEvatuationViewData(const std::shared_ptr<VZNewPostDetail1Item>& post) {
  const auto evaluation = post ? post->evalutionItem : nullptr;
  // Without a post or an evaluation the view keeps what it showed before.
  if (!evaluation) return;
  if (evaluation->goodsImage) imageWithUrlStr(goodsImageView_, evaluation->goodsImage->getDefaultImageURL(), nullptr);
  titleLabel_->setText(evaluation->title.value_or(""));
  // The price text is turned into fen and formatted again as yuan; a text that gives no amount
  // leaves the label empty.
  const auto fen = vzmoney::fenFromText(evaluation->price.value_or(""));
  priceLabel_->setText(fen ? vzmoney::yuanText(*fen) : "");
  priceMark_->setImage(resourceImage("3tagGroupMoney@2x", "png"));
  storeLabel_->setText(evaluation->store_name.value_or(""));
  storeMark_->setImage(resourceImage("3tagDetailStore@2x", "png"));
  lineView_->setImage(resourceImage("3tagbaseLine@2x", "png"));
  const std::optional<int64_t> grades[] = {evaluation->server_grade, evaluation->effect_grade, evaluation->image_grade,
                                           evaluation->punctual_grade};
  for (size_t i = 0; i < 4; ++i) gradeLabels_[i]->setText(std::string(kGradeCaptions[i]) + " " + grade(grades[i]));
  setNeedsLayout();
}

void VZContentEvatuationView::layoutSubviews() {
  kit::View::layoutSubviews();
  const double w = bounds().size.width;
  goodsImageView_->setFrame({15, 10, 60, 60});
  const double x = 85;
  titleLabel_->setFrame({x, 10, w - x - 15, 20});
  priceMark_->setFrame({x, 38, 9, 12});
  priceLabel_->setFrame({x + 13, 34, 100, 20});
  storeMark_->setFrame({x, 58, 12, 12});
  // Starts at 85 + 16 = 101 and ends 15 points before the right edge, in line with the title.
  storeLabel_->setFrame({x + 16, 54, w - x - 31, 20});
  lineView_->setFrame({15, 80, w - 30, 1});
  const double half = (w - 30) / 2;
  // Two columns by two rows: index 3 lands in the right column at y 90 + 26 = 116 and ends at 136.
  for (size_t i = 0; i < gradeLabels_.size(); ++i)
    gradeLabels_[i]->setFrame({15 + half * static_cast<double>(i % 2), 90 + 26 * static_cast<double>(i / 2), half, 20});
}
