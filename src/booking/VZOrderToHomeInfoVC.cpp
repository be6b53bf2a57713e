#include "booking/VZOrderToHomeInfoVC.h"

#include "booking/VZMyCommonUseAddressCell.h"
#include "booking/VZSelectCommonAddressVC.h"
#include "booking/VZSelectTimeOfHomeView.h"
#include "foundation/values/VZTimeParser.h"
#include "foundation/views/UIColor+Hex.h"
#include "foundation/views/VZFont.h"
#include "kit/controls/Label.h"
#include "kit/core/Guard.h"
#include "kit/system/Device.h"
#include "kit/views/TapGestureRecognizer.h"
#include "lq/Convert.h"
#include "service/VZCommonAddressItem.h"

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
  auto weak = weakSelf<VZOrderToHomeInfoVC>();
  for (size_t i = 0; i < std::size(kCaptions); ++i) {
    auto row = kit::make<kit::View>();
    row->initWithFrame({0, y, width, kRowHeight});
    row->setBackgroundColor(kit::Color::whiteColor());
    auto caption = label({15, 0, 80, kRowHeight}, kCaptions[i], 15, 0x333333);
    row->addSubview(caption);
    auto hint = label({100, 0, width - 115, kRowHeight}, kHints[i], 14, 0x999999);
    hint->setTextAlignment(kit::TextAlignment::Right);
    row->addSubview(hint);
    if (i < 2) {
      auto tap = kit::make<kit::TapGestureRecognizer>();
      tap->initWithTarget(this, kit::guard(weak, [this, i](kit::GestureRecognizer&) {
                            if (i == 0) {
                              openAddressChooser();
                            } else {
                              openTimeSheet();
                            }
                          }));
      row->addGestureRecognizer(tap);
    }
    view()->addSubview(row);
    captionLabels_.push_back(caption);
    valueLabels_.push_back(hint);
    y += kRowHeight + 1;
  }
}

void VZOrderToHomeInfoVC::openAddressChooser() {
  auto chooser = kit::make<VZSelectCommonAddressVC>();
  chooser->initWithShowBackButton(true, true, true);
  chooser->setCurrentAddressItem(addressItem_);
  chooser->setDelegate(weakSelf<VZOrderToHomeInfoVC>());
  pushVC(chooser);
}

void VZOrderToHomeInfoVC::openTimeSheet() {
  auto sheet = kit::make<VZSelectTimeOfHomeView>();
  sheet->initWithFrame(kit::Screen::main().bounds(), nullptr, {}, 0);
  sheet->setDelegate(weakSelf<VZOrderToHomeInfoVC>());
  sheet->show();
}

void VZOrderToHomeInfoVC::selectAddressWith(const std::shared_ptr<VZCommonAddressItem>& item) {
  if (!item) return;
  addressItem_ = item->copy();
  valueLabels_[0]->setText(item->contact_name.value_or("") + "  " + VZMyCommonUseAddressCell::addressText(*item));
  valueLabels_[0]->setTextColor(colorWithHex(0x333333));
}

void VZOrderToHomeInfoVC::clickSelectTimeOkWithDate(double date, const std::string& day, const std::string& hour) {
  auto parser = VZTimeParser::shareInstance();
  subscribeTime_ = parser->parserUserSubscribeTime(date);
  subscribeYear_ = day;
  subscribeHour_ = 2 * lq::convert::integerValue(hour.substr(0, hour.find(':')));
  valueLabels_[1]->setText(parser->parserSubscribeButtonTime(subscribeTime_));
  valueLabels_[1]->setTextColor(colorWithHex(0x333333));
}
