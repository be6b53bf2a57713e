/*
 * Builds a row of four labels, refills their texts and places them by quarters of the width.
 * kTitles, labels_ and the value array in setLabelValue1 share one index, which ties a title to
 * its label and its value. The two-argument initWithFrame makes the labels and has to run before
 * setLabelValue1, which uses them without a null check.
 */
#include "evaluation/scoreView.h"

#include "foundation/views/UIColor+Hex.h"
#include "foundation/views/VZFont.h"
#include "kit/controls/Label.h"

namespace {
constexpr const char* kTitles[4] = {"形象", "守时", "效果", "服务"};
}

void scoreView::initWithFrame(const kit::Rect& frame, bool isLine) {
  kit::View::initWithFrame(frame);
  setBackgroundColor(kit::Color::clearColor());
  for (size_t i = 0; i < labels_.size(); ++i) {
    auto label = kit::make<kit::Label>();
    label->initWithFrame({});
    label->setFont(vzfont::appFont(13));
    label->setTextColor(kit::Color::whiteColor());
    label->setTextAlignment(kit::TextAlignment::Center);
    label->setBackgroundColor(kit::Color::clearColor());
    label->setText(std::string(kTitles[i]) + " ");
    addSubview(label);
    labels_[i] = label;
  }
  if (isLine) {
    for (auto& line : lines_) {
      line = kit::make<kit::View>();
      line->initWithFrame({});
      line->setBackgroundColor(colorWithHex(0xE5E5E5));
      addSubview(line);
    }
  }
  layoutSubviews();
}

void scoreView::setLabelValue1(const std::string& image, const std::string& punctual, const std::string& effect,
                               const std::string& service) {
  const std::string* values[4] = {&image, &punctual, &effect, &service};
  for (size_t i = 0; i < labels_.size(); ++i) labels_[i]->setText(std::string(kTitles[i]) + " " + *values[i]);
}

void scoreView::layoutSubviews() {
  const auto size = bounds().size;
  // At a width of 320 a quarter is 80: the labels start at 0, 80, 160 and 240, and the lines stand
  // at 80, 160 and 240.
  const double quarter = size.width / 4;
  for (size_t i = 0; i < labels_.size(); ++i) {
    if (labels_[i]) labels_[i]->setFrame({quarter * static_cast<double>(i), 0, quarter, size.height});
  }
  for (size_t i = 0; i < lines_.size(); ++i) {
    // The pointers are null when isLine was false. At a height of 30 a line runs from 2 to 28.
    if (lines_[i]) lines_[i]->setFrame({quarter * static_cast<double>(i + 1), 2, 0.5, size.height - 4});
  }
}
