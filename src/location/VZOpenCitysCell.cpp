/*
 * Lays out one button per open city in a grid inside a single table row and passes the city of a
 * tapped button to a stored block. fillCellWithData builds the grid and keeps buttons and cities
 * in two vectors with matching indexes, which is how a tap finds its city again. The row does not
 * size itself: the table has to ask rowHeightForCount with the same number of cities. A tap before
 * setHandle has stored a block does nothing.
 */
#include "location/VZOpenCitysCell.h"

#include "foundation/views/UIColor+Hex.h"
#include "foundation/views/VZFont.h"
#include "foundation/views/VZPlainView.h"
#include "kit/controls/Button.h"
#include "kit/controls/Label.h"
#include "kit/system/Device.h"
#include "kit/views/Layer.h"
#include "service/records/VZHotCityItem.h"

namespace {
// kRowStep is the distance between the tops of two button rows, so 32-point buttons leave 10
// points between rows.
constexpr double kButtonWidth = 85, kButtonHeight = 32, kRowStep = 42;
}  // namespace

void VZOpenCitysCell::initWithStyle(kit::TableViewCellStyle style, const std::string& reuseIdentifier) {
  kit::TableViewCell::initWithStyle(style, reuseIdentifier);
  setBackgroundColor(colorWithHex(0xF2F2F2));
  contentView()->setBackgroundColor(colorWithHex(0xF2F2F2));
}

int64_t VZOpenCitysCell::buttonsPerRow() {
  return kit::Screen::main().bounds().size.width > 375 ? 4 : 3;
}

// Rounds the row count up: 8 cities at three per row give (8 + 2) / 3 = 3 rows and 3 * 42 + 15 =
// 141 points. No cities give 15 points.
double VZOpenCitysCell::rowHeightForCount(std::size_t count) {
  const auto perRow = static_cast<std::size_t>(buttonsPerRow());
  const auto rows = (count + perRow - 1) / perRow;
  return kRowStep * static_cast<double>(rows) + 15;
}

void VZOpenCitysCell::fillCellWithData(const CityList& cities) {
  // The old buttons have to leave the content view first, as clearing the vectors alone would
  // leave them on show under the new ones.
  for (auto& button : cityButtons_) button->removeFromSuperview();
  cityButtons_.clear();
  items_.clear();
  const int64_t perRow = buttonsPerRow();
  const double width = kit::Screen::main().bounds().size.width;
  // Shares the width left by the buttons among the gaps, with 10 points at the left edge and 35 at
  // the right. A 375-point screen has three columns: (375 - 45 - 255) / 2 = 37.5, so the buttons
  // start at 10, 132.5 and 255.
  const double gap = (width - 45 - static_cast<double>(perRow) * kButtonWidth) / static_cast<double>(perRow - 1);
  for (std::size_t i = 0; i < cities.size(); ++i) {
    const auto row = static_cast<double>(static_cast<int64_t>(i) / perRow);
    const auto column = static_cast<double>(static_cast<int64_t>(i) % perRow);
    auto button =
        creatButtonWithFrame({column * (gap + kButtonWidth) + 10, row * kRowStep + 5, kButtonWidth, kButtonHeight});
    // The city by its short name, as the Home bar's city button names it: "杭州" beside "上海", not
    // the table's "杭州市".
    button->setTitle(cities[i] ? cities[i]->noHufName().value_or("") : "", kit::ControlStateNormal);
    contentView()->addSubview(button);
    // Both vectors grow together, and a null city still gets an untitled button, so the indexes
    // stay matched.
    cityButtons_.push_back(button);
    items_.push_back(cities[i]);
  }
}

std::shared_ptr<kit::Button> VZOpenCitysCell::creatButtonWithFrame(const kit::Rect& frame) {
  auto button = kit::Button::buttonWithType(kit::ButtonType::Custom);
  button->setFrame(frame);
  button->layer()->setCornerRadius(2);
  vzview::panel(*button);
  button->titleLabel()->setFont(vzfont::appFont(14));
  button->titleLabel()->setAdjustsFontSizeToFitWidth(true);
  button->setTitleColor(colorWithHex(0x333333), kit::ControlStateNormal);
  // The action holds the button as a plain pointer and the row weakly, so it keeps neither of them
  // alive.
  const kit::Button* raw = button.get();
  std::weak_ptr<VZOpenCitysCell> weak = self<VZOpenCitysCell>();
  button->addTarget(
      this,
      [weak, raw] {
        if (auto row = weak.lock()) row->cityButtonSelected(*raw);
      },
      kit::ControlEventTouchUpInside);
  return button;
}

// Compares addresses, not titles, so two cities with the same name stay distinct. A button that is
// no longer in the row gives null.
std::shared_ptr<VZHotCityItem> VZOpenCitysCell::itemOfButton(const kit::Button& button) const {
  for (std::size_t i = 0; i < cityButtons_.size(); ++i)
    if (cityButtons_[i].get() == &button) return items_[i];
  return nullptr;
}

void VZOpenCitysCell::setHandle(Handle handle) {
  if (handle) handle_ = std::move(handle);
}

void VZOpenCitysCell::cityButtonSelected(const kit::Button& button) {
  if (handle_) handle_(itemOfButton(button));
}
