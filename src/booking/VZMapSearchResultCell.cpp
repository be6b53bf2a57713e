#include "booking/VZMapSearchResultCell.h"

#include "amap/AMapSearchObj.h"
#include "foundation/values/VZStringUtil.h"
#include "foundation/views/UIColor+Hex.h"
#include "foundation/views/VZFont.h"
#include "kit/controls/Label.h"

void VZMapSearchResultCell::initWithStyle(kit::TableViewCellStyle style, const std::string& reuseIdentifier) {
  kit::TableViewCell::initWithStyle(style, reuseIdentifier);
  createCellView();
}

void VZMapSearchResultCell::createCellView() {
  addressName_ = kit::make<kit::Label>();
  addressName_->initWithFrame({15, 10, 200, 20});
  addressName_->setTextColor(colorWithHex(0x333333));
  addressName_->setFont(vzfont::appFont(14));
  contentView()->addSubview(addressName_);
  addressArea_ = kit::make<kit::Label>();
  addressArea_->initWithFrame({15, kRowHeight - 27, 100, 15});
  addressArea_->setTextColor(colorWithHex(0x999999));
  addressArea_->setFont(vzfont::appFont(12));
  contentView()->addSubview(addressArea_);
}

void VZMapSearchResultCell::placeLabels() {
  const double nameWidth = VZStringUtil::getLabelLength(addressName_->text(), vzfont::appFont(14), 20);
  addressName_->setFrame({15, 10, nameWidth, 20});
  const double areaWidth = VZStringUtil::getLabelLength(addressArea_->text(), vzfont::appFont(12), 15);
  addressArea_->setFrame({15, kRowHeight - 27, areaWidth, 15});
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
