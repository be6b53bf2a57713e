/*
 * Lays out a city row once, at initialisation, and leaves the name label empty for its user to
 * fill.
 */
#include "location/VZSelectedHotCityCell.h"

#include "foundation/views/UIColor+Hex.h"
#include "foundation/views/VZFont.h"
#include "foundation/views/VZLabel.h"
#include "foundation/views/VZPlainView.h"
#include "kit/controls/Label.h"
#include "kit/system/Device.h"

void VZSelectedHotCityCell::initWithStyle(kit::TableViewCellStyle style, const std::string& reuseIdentifier) {
  kit::TableViewCell::initWithStyle(style, reuseIdentifier);
  setBackgroundColor(kit::Color::whiteColor());
  cityNameLabel_ = vzlabel::clear({15, 7, 200, 30}, 14, 0x333333);
  contentView()->addSubview(cityNameLabel_);
  // Half a point high and flush with the bottom edge: in a cell 44 high it runs from 43.5 to 44.
  lineView_ = vzview::filled({15, frame().size.height - 0.5, kit::Screen::main().bounds().size.width, 0.5},
                             colorWithHex(0xDFDFDF));
  contentView()->addSubview(lineView_);
}
