/*
 * Lays out three captions with an arrow between neighbours at fixed positions, whatever the
 * frame's width. Captions are 80 points wide and repeat every 100, so the last one ends at 220 +
 * 80 = 300.
 */
#include "certify/VZCustomTopView.h"

#include "foundation/views/VZFont.h"
#include "foundation/views/VZLabel.h"
#include "foundation/views/VZPlainView.h"
#include "kit/controls/ImageView.h"
#include "kit/controls/Label.h"

namespace {
std::shared_ptr<kit::Label> step(const char* text, double x) {
  auto label = vzlabel::make({x, 10, 80, 30}, vzfont::appFont(11), kit::Color::grayColor());
  label->setText(text);
  return label;
}

std::shared_ptr<kit::ImageView> arrow(double x) {
  return vzview::picture({x, 15, 10, 20}, kit::Image::imageNamed("grayArrow@2x"));
}
}  // namespace

void VZCustomTopView::initWithFrame(const kit::Rect& frame) {
  kit::View::initWithFrame(frame);
  firstLabel_ = step("1.上传身份证", 20);
  firstArrowImageView_ = arrow(100);
  secondLabel_ = step("2.上传店铺合影", 120);
  secondArrowImageView_ = arrow(200);
  thirdLabel_ = step("3.上传个人信息", 220);
  // Labels and image views have different pointer types, so the list names their common base
  // explicitly.
  for (const std::shared_ptr<kit::View>& v : std::initializer_list<std::shared_ptr<kit::View>>{
           firstLabel_, firstArrowImageView_, secondLabel_, secondArrowImageView_, thirdLabel_})
    addSubview(v);
}
