#pragma once

#include <memory>

#include "kit/Forward.h"
#include "kit/graphics/Color.h"
#include "kit/text/Font.h"
#include "kit/views/View.h"

// The badge of a star shop: the star icon and "星店", 40 x 16, placed by its owner by position.
class VZStarStoreSignal : public kit::View {
 public:
  static constexpr double kWidth = 40;
  static constexpr double kHeight = 16;

  // Size 12 in the application's font, 0xF9446C: the shop page header's badge.
  static std::shared_ptr<VZStarStoreSignal> VZStarStoreSignalWithDefault();
  static std::shared_ptr<VZStarStoreSignal> VZStarStoreSignalWithTextFont(const kit::Font& font,
                                                                          const kit::Color& textColor);

  virtual void initWithTextFont(const kit::Font& font, const kit::Color& textColor);
  void setupWithTextFont(const kit::Font& font, const kit::Color& textColor);

  const std::shared_ptr<kit::ImageView>& iconView() const { return icon_; }
  const std::shared_ptr<kit::Label>& textLabel() const { return label_; }

 private:
  std::shared_ptr<kit::ImageView> icon_;
  std::shared_ptr<kit::Label> label_;
};
