#include "booking/VZMapSearchResultCell.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "amap/AMapSearchObj.h"
#include "foundation/values/VZStringUtil.h"
#include "foundation/views/UIColor+Hex.h"
#include "foundation/views/VZFont.h"
#include "foundation/views/VZLabel.h"
#include "kit/controls/Label.h"

void VZMapSearchResultCell::initWithStyle(kit::TableViewCellStyle style, const std::string& reuseIdentifier) {
  kit::TableViewCell::initWithStyle(style, reuseIdentifier);
  createCellView();
}

void VZMapSearchResultCell::createCellView() {
  addressName_ = vzlabel::make({15, 10, 200, 20}, 14, 0x333333);
  contentView()->addSubview(addressName_);
  addressArea_ = vzlabel::make({15, kRowHeight - 27, 100, 15}, 12, 0x999999);
  contentView()->addSubview(addressArea_);
}

void VZMapSearchResultCell::placeLabels() {
  // Each label is as big as its text (in whole points), at least the row's 20 and 15 points high, so a
  // font whose line is taller than that is not cut.
  const kit::Size unbounded{std::numeric_limits<double>::max(), std::numeric_limits<double>::max()};
  const kit::Size name = VZStringUtil::getSizeWith(addressName_->text(), vzfont::appFont(14), unbounded);
  addressName_->setFrame({15, 10, std::ceil(name.width), std::max(20.0, std::ceil(name.height))});
  const kit::Size area = VZStringUtil::getSizeWith(addressArea_->text(), vzfont::appFont(12), unbounded);
  addressArea_->setFrame({15, kRowHeight - 27, std::ceil(area.width), std::max(15.0, std::ceil(area.height))});
}

void VZMapSearchResultCell::cellForObject(const AMapPOI& poi, const kit::IndexPath& indexPath) {
  // The colour is set on every fill, so a reused cell never keeps the mark's colour.
  if (indexPath.row == 0) {
    addressName_->setText("[当前]" + poi.name);
    addressName_->setTextColor(colorWithHex(0xFF4770));
  } else {
    addressName_->setText(poi.name);
    addressName_->setTextColor(colorWithHex(0x333333));
  }
  addressArea_->setText(poi.address);
  placeLabels();
}

void VZMapSearchResultCell::cellForSearchObject(const AMapTip& tip) {
  addressName_->setText(tip.name);
  addressArea_->setText(tip.district);
  placeLabels();
}
