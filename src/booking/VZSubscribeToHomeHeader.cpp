/*
 * Builds a bar of two pictures and two labels by fixed offsets from its frame, and forwards a tap
 * on the right label to a block set by the owner. The pictures are placed first because each label
 * takes its position from the picture beside it.
 */
#include "booking/VZSubscribeToHomeHeader.h"

#include "foundation/views/UIColor+Hex.h"
#include "foundation/views/VZFont.h"
#include "foundation/views/VZLabel.h"
#include "foundation/views/VZPlainView.h"
#include "foundation/views/VZScreenScale.h"
#include "kit/controls/ImageView.h"
#include "kit/controls/Label.h"
#include "kit/core/Guard.h"
#include "kit/graphics/Image.h"
#include "kit/stores/Bundle.h"
#include "kit/views/TapGestureRecognizer.h"

namespace {

// A picture absent from the bundle gives null instead of a failed load.
kit::ImagePtr bundlePicture(const std::string& name) {
  auto path = kit::Bundle::main().pathForResource(name, "png");
  return path ? kit::Image::imageWithContentsOfFile(*path) : nullptr;
}

std::shared_ptr<kit::Label> headerLabel(const kit::Rect& frame, const char* text, double size) {
  auto label = vzlabel::clear(frame, size, 0x666666);
  label->setText(text);
  return label;
}

}  // namespace

void VZSubscribeToHomeHeader::initWithFrame(const kit::Rect& frame) {
  kit::View::initWithFrame(frame);
  setBackgroundColor(colorWithHex(0xF2F2F2));
  const double h = frame.size.height, w = frame.size.width;

  // The added 4 matches the labels, which start at 8 and are h - 8 tall: at h = 34 both centres
  // lie at 21.
  leftImageV_ = vzview::picture({15, (h - 11) / 2 + 4, 2, 11},
                                bundlePicture(std::string("recommend_home") + vzscreenscale::suffix()));
  addSubview(leftImageV_);

  leftTextL_ = headerLabel({leftImageV_->frame().maxX() + 3, 8, 50, h - 8}, "推荐", 13);
  addSubview(leftTextL_);

  rightImageV_ = vzview::picture({w - 15 - 7, (h - 13) / 2 + 4, 7, 13}, bundlePicture("3tag_into@2x"));
  addSubview(rightImageV_);

  // Ends 5 points before the arrow: it starts 120 to its left and is 115 wide.
  rightTextL_ = headerLabel({rightImageV_->frame().minX() - 120, 8, 115, h - 8}, "查看更多", 12);
  rightTextL_->setTextAlignment(kit::TextAlignment::Right);
  rightTextL_->setUserInteractionEnabled(true);
  auto tap = kit::make<kit::TapGestureRecognizer>();
  tap->initWithTarget(
      this, kit::guard(weakSelf<VZSubscribeToHomeHeader>(), [this](kit::GestureRecognizer&) { viewClick(); }));
  rightTextL_->addGestureRecognizer(tap);
  addSubview(rightTextL_);
}

void VZSubscribeToHomeHeader::viewClick() {
  // Calling an empty std::function would throw, so a tap without a block does nothing.
  if (headerBlock) headerBlock();
}
