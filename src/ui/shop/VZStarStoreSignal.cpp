/*
 * Builds a fixed-size badge from an icon and a caption beside it. Both factories end in
 * initWithTextFont, which sizes the view and then has setupWithTextFont add the two children, so
 * the font and colour are settled at creation.
 */
#include "ui/shop/VZStarStoreSignal.h"

#include "foundation/views/UIColor+Hex.h"
#include "foundation/views/VZFont.h"
#include "foundation/views/VZLabel.h"
#include "kit/controls/ImageView.h"
#include "kit/controls/Label.h"
#include "kit/graphics/Image.h"

namespace {
constexpr double kIconWidth = 14;
}

std::shared_ptr<VZStarStoreSignal> VZStarStoreSignal::VZStarStoreSignalWithDefault() {
  return VZStarStoreSignalWithTextFont(vzfont::appFont(12), colorWithHex(0xF9446C));
}

std::shared_ptr<VZStarStoreSignal> VZStarStoreSignal::VZStarStoreSignalWithTextFont(const kit::Font& font,
                                                                                    const kit::Color& textColor) {
  auto badge = kit::make<VZStarStoreSignal>();
  badge->initWithTextFont(font, textColor);
  return badge;
}

void VZStarStoreSignal::initWithTextFont(const kit::Font& font, const kit::Color& textColor) {
  kit::View::initWithFrame({0, 0, kWidth, kHeight});
  setupWithTextFont(font, textColor);
}

// Adds a new icon and label on each call without removing earlier ones, so it should run once per
// badge.
void VZStarStoreSignal::setupWithTextFont(const kit::Font& font, const kit::Color& textColor) {
  icon_ = kit::make<kit::ImageView>();
  icon_->initWithImage(kit::Image::imageNamed("store_star"));
  icon_->setFrame({0, 0, kIconWidth, kHeight});
  icon_->setContentMode(kit::ContentMode::ScaleAspectFit);
  addSubview(icon_);

  // The caption takes the width the icon leaves: 40 - 14 = 26.
  label_ = vzlabel::clear({kIconWidth, 0, kWidth - kIconWidth, kHeight}, font, textColor);
  label_->setText("星店");
  label_->setTextAlignment(kit::TextAlignment::Center);
  addSubview(label_);
}
