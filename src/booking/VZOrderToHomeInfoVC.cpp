#include "booking/VZOrderToHomeInfoVC.h"

#include "foundation/views/UIColor+Hex.h"
#include "foundation/views/VZFont.h"
#include "kit/controls/Label.h"
#include "kit/system/Device.h"

namespace {
constexpr double kRowHeight = 50;
constexpr const char* kCaptions[] = {"服务地址", "服务时间", "备注"};
constexpr const char* kHints[] = {"请选择服务地址", "请选择服务时间", "选填"};

std::shared_ptr<kit::Label> label(const kit::Rect& frame, const std::string& text, double size, int64_t color) {
  auto label = kit::make<kit::Label>();
  label->initWithFrame(frame);
  label->setText(text);
  label->setFont(vzfont::appFont(size));
  label->setTextColor(colorWithHex(color));
  return label;
}
}  // namespace

void VZOrderToHomeInfoVC::viewDidLoad() {
  VZBaseVC::viewDidLoad();
  setTitle("上门预约");
  view()->setBackgroundColor(colorWithHex(0xF5F5F5));
  const double width = kit::Screen::main().bounds().size.width;
  double y = 64 + 10;
  for (size_t i = 0; i < std::size(kCaptions); ++i) {
    auto row = kit::make<kit::View>();
    row->initWithFrame({0, y, width, kRowHeight});
    row->setBackgroundColor(kit::Color::whiteColor());
    auto caption = label({15, 0, 80, kRowHeight}, kCaptions[i], 15, 0x333333);
    row->addSubview(caption);
    auto hint = label({100, 0, width - 115, kRowHeight}, kHints[i], 14, 0x999999);
    hint->setTextAlignment(kit::TextAlignment::Right);
    row->addSubview(hint);
    view()->addSubview(row);
    captionLabels_.push_back(caption);
    y += kRowHeight + 1;
  }
}
