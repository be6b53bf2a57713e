/*
 * Sets up a white card with a title label and a thin line image directly beneath it.
 */
#include "ui/controls/VZCustomView.h"

#include "foundation/views/UIColor+Hex.h"
#include "foundation/views/VZFont.h"
#include "foundation/views/VZLabel.h"
#include "foundation/views/VZScreenScale.h"
#include "kit/core/Make.h"
#include "kit/stores/Bundle.h"
#include "kit/system/Device.h"

void VZCustomView::initWithFrame(const kit::Rect& frame) {
  kit::View::initWithFrame(frame);
  setClipsToBounds(true);
  setBackgroundColor(kit::Color::whiteColor());
  title_Label_ = vzlabel::clear({15, 0, 190, 33}, 15, 0x999999);
  addSubview(title_Label_);
  lineView_ = kit::make<kit::ImageView>();
  // Starts where the 33-point title ends. Its width comes from the frame given here, and nothing
  // in this class adjusts it later.
  lineView_->initWithFrame({15, 33, frame.size.width - 30, 0.5});
  // If no file matches the screen's suffix, the line view stays without an image.
  if (auto path = kit::Bundle::main().pathForResource(std::string("3tag_line") + vzscreenscale::suffix(), "png"))
    lineView_->setImage(kit::Image::imageWithContentsOfFile(*path));
  addSubview(lineView_);
}
