/*
 * Places an icon and a hint side by side by the measured width of the hint. setup builds the views
 * and their first layout; after that, each setText on the hint label runs tipTextChanged, which
 * moves both. The bar width is stored once at creation and reused for every layout.
 */
#include "ui/search/VZBaseSearchHeaderView.h"

#include <algorithm>
#include <cfloat>
#include <functional>

#include "foundation/values/VZStringUtil.h"
#include "foundation/views/UIColor+Hex.h"
#include "foundation/views/VZFont.h"
#include "foundation/views/VZPlainView.h"
#include "kit/controls/ImageView.h"
#include "kit/controls/Label.h"
#include "kit/core/Guard.h"
#include "kit/graphics/Image.h"
#include "kit/views/TapGestureRecognizer.h"

namespace {

constexpr double kBarHeight = 30;
constexpr double kTipHeight = 14;

// The hint label tells its header every change of its text.
class TipLabel : public kit::Label {
 public:
  std::function<void(const std::string&)> onChange;
  // The base call comes first, so the listener finds the new text already in the label. Setting
  // the same text again also calls it.
  void setText(const std::string& text) override {
    kit::Label::setText(text);
    if (onChange) onChange(text);
  }
};

double measured(const std::string& text) {
  return VZStringUtil::getSizeWith(text, vzfont::appFont(13), {DBL_MAX, kTipHeight}).width;
}

}  // namespace

void VZBaseSearchHeaderView::initWithFrame(const kit::Rect& frame, const std::string& title) {
  // Qualified with the base class because this class's one-argument override calls back into this
  // method and would recurse without end.
  kit::View::initWithFrame(frame);
  width_ = frame.size.width;
  setup(title);
}

void VZBaseSearchHeaderView::setup(const std::string& title) {
  const double tw = measured(title);
  backView_ = vzview::filled({0, 0, width_, kBarHeight}, colorWithHex(0xEAEAEA));
  backView_->layer()->setCornerRadius(kBarHeight / 2);
  backView_->setUserInteractionEnabled(true);
  addSubview(backView_);

  // For a bar 300 wide and a hint 100 wide, the icon starts at 78.5 and the hint at 78.5 + 25 + 5
  // = 108.5.
  searchIconView_ = vzview::picture({(width_ - tw - 25 - 5 - 13) / 2, (kBarHeight - 13) / 2, 25, 13},
                                    kit::Image::imageNamed("3_1tagSearchIcon@2x.png"));
  backView_->addSubview(searchIconView_);

  auto tip = kit::make<TipLabel>();
  tip->initWithFrame({searchIconView_->frame().maxX() + 5, (kBarHeight - kTipHeight) / 2 - 0.5, tw, kTipHeight});
  tip->setTextAlignment(kit::TextAlignment::Center);
  tip->setTextColor(colorWithHex(0x999999));
  tip->setFont(vzfont::appFont(13));
  tip->setBackgroundColor(kit::Color::clearColor());
  tip->setText(title);
  // Set only after the title, because tipTextChanged uses tipLabel_, which is still null until the
  // next line.
  tip->onChange = kit::guard(weakSelf<VZBaseSearchHeaderView>(), [this](const std::string& t) { tipTextChanged(t); });
  tipLabel_ = tip;
  backView_->addSubview(tipLabel_);

  auto tap = kit::make<kit::TapGestureRecognizer>();
  tap->initWithTarget(this,
                      kit::guard(weakSelf<VZBaseSearchHeaderView>(), [this](kit::GestureRecognizer&) { searchTap(); }));
  backView_->addGestureRecognizer(tap);
}

void VZBaseSearchHeaderView::tipTextChanged(const std::string& text) {
  const double tw = std::min(measured(text), width_ - 18);
  kit::Rect icon = searchIconView_->frame();
  icon.origin.x = (width_ - tw - 13 - 5) / 2;
  searchIconView_->setFrame(icon);
  tipLabel_->setFrame({icon.maxX() + 5, (backView_->frame().size.height - kTipHeight) / 2 - 0.5, tw, kTipHeight});
}

void VZBaseSearchHeaderView::searchTap() {
  // The delegate is held weakly, so once it is gone a tap does nothing.
  if (auto d = delegate()) d->searchHeaderTap();
}
