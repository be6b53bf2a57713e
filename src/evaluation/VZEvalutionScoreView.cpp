/*
 * Draws an overall score with its stars on the left and four rows of grade stars on the right of a
 * dividing line. Everything is placed once from the initial frame, and later fills change only the
 * score text and the star fractions. Until the first fill the view shows 5.0 and full stars.
 * Names, star views and scores are matched by position, so their three orders have to stay the
 * same.
 */
#include "evaluation/VZEvalutionScoreView.h"

#include <cstdio>

#include "foundation/views/UIColor+Hex.h"
#include "foundation/views/VZFont.h"
#include "foundation/views/VZLabel.h"
#include "foundation/views/VZPlainView.h"
#include "kit/controls/Label.h"
#include "lq/views/StarRatingView.h"

namespace {

const char* const kRowNames[] = {"形象：", "守时：", "效果：", "服务："};

std::shared_ptr<kit::Label> addLabel(kit::View& parent, const kit::Rect& frame, double size, int64_t hex,
                                     const std::string& text, bool centred) {
  auto label = vzlabel::clear(frame, size, hex);
  if (centred) label->setTextAlignment(kit::TextAlignment::Center);
  label->setText(text);
  parent.addSubview(label);
  return label;
}

std::shared_ptr<lq::StarRatingView> addStars(kit::View& parent, const kit::Rect& frame) {
  auto stars = kit::make<lq::StarRatingView>();
  stars->initWithFrame(frame, 5);
  stars->setUserInteractionEnabled(false);
  stars->setHasAnimation(true);
  // A fraction of 1 means all five stars, the state shown until real grades arrive.
  stars->setScorePercent(1);
  parent.addSubview(stars);
  return stars;
}

std::shared_ptr<kit::View> addLine(kit::View& parent, const kit::Rect& frame) {
  auto line = vzview::filled(frame, colorWithHex(0xDFDFDF));
  parent.addSubview(line);
  return line;
}

// Rounds to one decimal, so 4.56 becomes "4.6".
std::string oneDecimal(double value) {
  char text[32];
  std::snprintf(text, sizeof text, "%.1f", value);
  return text;
}

}  // namespace

void VZEvalutionScoreView::initWithFrame(const kit::Rect& frame) {
  kit::View::initWithFrame(frame);
  setBackgroundColor(colorWithHex(0xF2F2F2));
  // The panel is 10 points lower than the view, which leaves a grey strip at the bottom.
  auto panel = vzview::filled({0, 0, frame.size.width, frame.size.height - 10}, kit::Color::whiteColor());
  addSubview(panel);
  const double panelHeight = panel->frame().size.height;
  auto title = addLabel(*panel, {40, 22, 74, 15}, 13, 0x333333, "综合评分", true);
  colligateScoreLabel_ = addLabel(*panel, {40, title->frame().maxY() + 10, 74, 20}, 18, 0xFF4770, oneDecimal(5), true);
  colligateStarRateView_ = addStars(*panel, {40, colligateScoreLabel_->frame().maxY() + 10, 74, 12});
  // The left column ends at 40 + 74 = 114, so the dividing line stands at 139 and the rows begin
  // at 163.
  const double lineX = colligateStarRateView_->frame().maxX() + 25;
  addLine(*panel, {lineX, 17, 0.5, panelHeight - 17 - 17});
  addLine(*panel, {0, panelHeight - 0.5, frame.size.width, 0.5});
  const double rowX = lineX + 24;
  for (size_t i = 0; i < rightStarArr_.size(); ++i) {
    // The rows start at 17, 39, 61 and 83. The last ends at 95, which is also where the dividing
    // line ends when the view is 122 high.
    const double y = 17 + 22 * static_cast<double>(i);
    auto name = addLabel(*panel, {rowX, y, 38, 12}, 11, 0x333333, kRowNames[i], false);
    rightStarArr_[i] = addStars(*panel, {name->frame().maxX(), y, 74, 12});
  }
}

void VZEvalutionScoreView::fillStoreViewWithColligateScore(double colligate, double imageScore, double onTimeScore,
                                                           double effectScore, double serveScore) {
  colligateScoreLabel_->setText(oneDecimal(colligate));
  // Grades run up to 5 and the stars take a fraction, so 4 becomes 0.8.
  colligateStarRateView_->setScorePercent(colligate / 5);
  // Same order as kRowNames; swapping two values would show them under the wrong names.
  const double scores[] = {imageScore, onTimeScore, effectScore, serveScore};
  for (size_t i = 0; i < rightStarArr_.size(); ++i) rightStarArr_[i]->setScorePercent(scores[i] / 5);
}
