#include "ui/lists/VZCustomCellView.h"

#include <cfloat>
#include <cstdio>

#include "foundation/values/VZStringUtil.h"
#include "foundation/views/UIColor+Hex.h"
#include "foundation/views/VZFont.h"
#include "foundation/views/VZLabel.h"
#include "foundation/views/VZPlainView.h"
#include "kit/controls/ImageView.h"
#include "kit/system/Device.h"

namespace {
constexpr int64_t kTitleColor = 0x666666, kValueColor = 0x333333, kLineColor = 0xDFDFDF;

double screenWidth() {
  return kit::Screen::main().bounds().width();
}

std::shared_ptr<kit::View> hairline(const kit::Rect& frame) {
  return vzview::filled(frame, colorWithHex(kLineColor));
}
}  // namespace

VZCustomCellView::Text::Text(int64_t n) : text(std::to_string(n)) {}

VZCustomCellView::Text::Text(double n) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%.15g", n);
  text = buf;
}

std::shared_ptr<kit::Label> VZCustomCellView::addLabel(const kit::Rect& frame, const std::string& text, int64_t color,
                                                       double size) {
  auto label = vzlabel::make(frame, size, color);
  label->setText(text);
  addSubview(label);
  return label;
}

void VZCustomCellView::initWithFrame(const kit::Rect& frame, const std::string& name, const Text& content) {
  View::initWithFrame(frame);
  const double h = frame.height(), W = screenWidth();
  nameLabel_ = addLabel({15, (h - 20) / 2, 60, 20}, name, kTitleColor, 14);
  contentLabel_ = addLabel({88, (h - 20) / 2, W - 88 - 15, 20}, content.text, kValueColor, 14);
  contentLabel_->setTextAlignment(kit::TextAlignment::Left);
}

void VZCustomCellView::initWithFrameNameRightStr(const kit::Rect& frame, const std::string& name,
                                                 const Text& rightStr) {
  View::initWithFrame(frame);
  const double h = frame.height(), W = screenWidth();
  nameLabel_ = addLabel({15, (h - 20) / 2, 100, 20}, name, kTitleColor, 14);
  contentLabel_ = addLabel({115, (h - 20) / 2, W - 115 - 15, 20}, rightStr.text, kValueColor, 14);
  contentLabel_->setTextAlignment(kit::TextAlignment::Right);
}

void VZCustomCellView::initWithArrowAndFrame(const kit::Rect& frame, const std::string& name, const Text& rightStr) {
  View::initWithFrame(frame);
  const double h = frame.height(), W = screenWidth();
  nameLabel_ = addLabel({15, (h - 20) / 2, 100, 20}, name, kTitleColor, 14);
  nameLabel_->setBackgroundColor(kit::Color::clearColor());
  contentLabel_ = addLabel({130, (h - 20) / 2, W - 130 - 10 - 20, 20}, rightStr.text, kValueColor, 14);
  contentLabel_->setTextAlignment(kit::TextAlignment::Right);
  contentLabel_->setBackgroundColor(kit::Color::clearColor());
  auto arrow = vzview::picture({W - 20 - 10, (h - 20) / 2, 20, 20}, kit::Image::imageNamed("3tagMeRightArrow"));
  addSubview(arrow);
}

void VZCustomCellView::initWithFrame(const kit::Rect& frame, const std::string& name, const Text& firstContent,
                                     const Text& secondContent) {
  View::initWithFrame(frame);
  setBackgroundColor(kit::Color::whiteColor());
  const double h = frame.height(), W = screenWidth();
  const auto& util = *VZStringUtil::shareInstance();
  auto shown = [&](const Text& t) { return util.isNONil(t.text) ? t.text : std::string(); };
  nameLabel_ = addLabel({15, (h - 20) / 2, 100, 20}, name, kTitleColor, 14);
  firstContentLabel_ = addLabel({88, (h - 41) / 2 + 2, W - 88 - 15, 20}, shown(firstContent), kValueColor, 14);
  firstContentLabel_->setTextAlignment(kit::TextAlignment::Left);
  secondContentLabel_ =
      addLabel({88, firstContentLabel_->frame().maxY() + 1, W - 88 - 15, 20}, shown(secondContent), kValueColor, 14);
  secondContentLabel_->setTextAlignment(kit::TextAlignment::Left);
}

void VZCustomCellView::initWithFrame(const kit::Rect& frame, bool leftStar, const std::string& placeHolder,
                                     bool topLine, bool bottomLine, bool) {
  View::initWithFrame(frame);
  const double h = frame.height(), W = screenWidth();
  if (topLine) {
    topLine_ = hairline({0, 0, W, 0.5});
    addSubview(topLine_);
  }
  if (leftStar) {
    auto star = vzview::picture({15, 19, 6, 6}, kit::Image::imageNamed("3tagStar"));
    addSubview(star);
  }
  inputTextField_ = kit::make<kit::TextField>();
  inputTextField_->initWithFrame({leftStar ? 25.0 : 15.0, 7, W - 80, 30});
  inputTextField_->setFont(vzfont::appFont(14));
  inputTextField_->setPlaceholder(placeHolder);
  addSubview(inputTextField_);
  if (bottomLine) {
    bottomLine_ = hairline({0, h - 0.5, W, 0.5});
    addSubview(bottomLine_);
  }
}

void VZCustomCellView::initWithFrameRithtNameContent(const kit::Rect& frame, const std::string& rithtName,
                                                     const Text& content) {
  View::initWithFrame(frame);
  setBackgroundColor(kit::Color::whiteColor());
  const double h = frame.height(), W = screenWidth();
  const double m = VZStringUtil::getSizeWith(rithtName, vzfont::appFont(14), {FLT_MAX, 15}).width;
  nameLabel_ = addLabel({15, (h - 15) / 2, m + 10, 15}, rithtName, kTitleColor, 13);
  contentLabel_ = addLabel({nameLabel_->frame().maxX(), (h - 15) / 2, W - 100 - 15, 15}, content.text, kValueColor, 14);
}
