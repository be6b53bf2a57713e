/*
 * Creates search bars with a fixed look and switches their cancel button on and off around
 * editing. A bar comes from make without a styled cancel button; beginEditing shows the button and
 * styles it, and endEditing drops the keyboard and hides it again. No state is kept here, so each
 * call works only on the bar it is given.
 */
#include "search/bar/VZSearchBarLook.h"

#include "foundation/images/UIImage+Extend.h"
#include "foundation/views/UIColor+Hex.h"
#include "foundation/views/VZFont.h"
#include "kit/controls/Button.h"
#include "kit/controls/ImageView.h"
#include "kit/controls/SearchBar.h"
#include "kit/controls/TextField.h"

std::shared_ptr<kit::SearchBar> vzsearchbar::make(const kit::Rect& frame,
                                                  std::weak_ptr<kit::SearchBarDelegate> delegate,
                                                  const std::string& placeholder, bool withSearchIcon) {
  auto bar = kit::make<kit::SearchBar>();
  bar->initWithFrame(frame);
  bar->setDelegate(std::move(delegate));
  bar->setBarStyle(kit::BarStyle::Default);
  bar->setPlaceholder(placeholder);
  // The bar's own background is taken out so that the clear colour set next shows what lies behind
  // the bar.
  if (auto background = bar->backgroundView()) background->removeFromSuperview();
  bar->setBackgroundColor(kit::Color::clearColor());
  bar->setTintColor(colorWithHex(0xFF4770));
  bar->setAutocapitalizationType(kit::TextAutocapitalizationType::None);
  bar->setAutocorrectionType(kit::TextAutocorrectionType::No);
  auto field = bar->searchField();
  field->setFont(vzfont::appFont(13));
  field->layer()->setCornerRadius(14);
  // Without clipping, content could draw past the rounded corners.
  field->setClipsToBounds(true);
  field->setBackgroundColor(colorWithHex(0xEAEAEA));
  if (withSearchIcon) {
    auto icon = kit::make<kit::ImageView>();
    icon->initWithImage(resourceImage("3_1tagSearchIcon@2x", "png"));
    field->setLeftView(icon);
  } else {
    field->setLeftView(nullptr);
  }
  return bar;
}

void vzsearchbar::styleCancelButton(kit::SearchBar& bar, int64_t colour, double fontSize) {
  auto cancel = bar.cancelButton();
  // A bar without a cancel button is left as it is.
  if (!cancel) return;
  cancel->setEnabled(true);
  cancel->setTitle("取消", kit::ControlStateNormal);
  cancel->setTitleColor(colorWithHex(colour), kit::ControlStateNormal);
  // The default size of 0 keeps the button's present font; beginEditing relies on that.
  if (fontSize > 0) cancel->titleLabel()->setFont(vzfont::appFont(fontSize));
}

void vzsearchbar::beginEditing(kit::SearchBar& bar, int64_t colour) {
  // The button is shown before it is styled, since styling does nothing when the bar has none.
  bar.setShowsCancelButton(true);
  styleCancelButton(bar, colour);
}

void vzsearchbar::endEditing(kit::SearchBar& bar) {
  bar.resignFirstResponder();
  bar.setShowsCancelButton(false);
}
