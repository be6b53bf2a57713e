/*
 * Lays out one caption-and-content row inside a button that covers the whole frame, so the owner
 * of the row makes it tappable by adding a target to that button.
 */
#include "people/VZOtherPersonInfoCellView.h"

#include "foundation/views/UIColor+Hex.h"
#include "foundation/views/VZFont.h"
#include "kit/controls/Button.h"
#include "kit/controls/Label.h"
#include "kit/system/Device.h"
#include "ui/controls/VZFeedViews.h"

void VZOtherPersonInfoCellView::initWithFrame(const kit::Rect& frame, const std::string& name,
                                              const std::string& content) {
  kit::View::initWithFrame(frame);
  const double w = kit::Screen::main().bounds().size.width;
  const double h = frame.size.height;
  backButton_ = kit::Button::buttonWithType(kit::ButtonType::Custom);
  backButton_->setFrame({0, 0, frame.size.width, h});
  backButton_->setBackgroundColor(kit::Color::whiteColor());
  addSubview(backButton_);
  // Centres a 20 point line: a row 44 high puts it at 12. The content starts at 95, where the
  // caption's 15 + 80 ends.
  nameLabel_ = vzfeed::label(backButton_, {15, (h - 20) / 2, 80, 20}, 14, 0x999999);
  nameLabel_->setText(name);
  contentLabel_ = vzfeed::label(backButton_, {95, (h - 20) / 2, w - 95, 20}, 14, 0x333333);
  contentLabel_->setText(content);
}
