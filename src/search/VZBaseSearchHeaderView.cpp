/*
 * Draws a box that looks like a search field but takes no typing: a tap is passed to the delegate,
 * which decides what happens. The delegate is held weakly, so a tap after it has gone does
 * nothing.
 */
#include "search/VZBaseSearchHeaderView.h"

#include "foundation/views/UIColor+Hex.h"
#include "foundation/views/VZFont.h"
#include "kit/controls/ImageView.h"
#include "kit/controls/Label.h"
#include "kit/core/Guard.h"
#include "kit/text/Font.h"
#include "kit/views/TapGestureRecognizer.h"

void VZBaseSearchHeaderView::initWithFrame(const kit::Rect& frame, const std::string& title) {
  kit::View::initWithFrame(frame);
  setBackgroundColor(kit::Color::whiteColor());
  // Half the height rounds the ends fully: a box 28 high gets a radius of 14.
  layer()->setCornerRadius(frame.size.height / 2);
  layer()->setBorderWidth(0.5);
  layer()->setBorderColor(colorWithHex(0xCDCDCD));
  setClipsToBounds(true);
  icon_ = kit::make<kit::ImageView>();
  icon_->initWithFrame({10, (frame.size.height - 14) / 2, 14, 14});
  icon_->setImage(kit::Image::imageNamed("3tag_search.png"));
  addSubview(icon_);
  titleLabel_ = kit::make<kit::Label>();
  // The title starts 6 points after the icon (10 + 14 + 6 = 30) and stops 10 short of the right
  // edge.
  titleLabel_->initWithFrame({30, 0, frame.size.width - 40, frame.size.height});
  titleLabel_->setFont(vzfont::appFont(13));
  titleLabel_->setTextColor(colorWithHex(0x999999));
  titleLabel_->setText(title);
  addSubview(titleLabel_);
  setUserInteractionEnabled(true);
  auto tap = kit::make<kit::TapGestureRecognizer>();
  // A weak reference, since the view holds the recogniser that holds this callback.
  tap->initWithTarget(this,
                      kit::guard(weakSelf<VZBaseSearchHeaderView>(), [this](kit::GestureRecognizer&) { onTap(); }));
  addGestureRecognizer(tap);
}

void VZBaseSearchHeaderView::onTap() {
  if (auto d = delegate()) d->searchHeaderTap();
}
