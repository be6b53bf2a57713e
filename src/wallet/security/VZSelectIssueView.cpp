/*
 * Shows the question picker as a full-size view whose white panel slides up from the bottom edge.
 * Confirming reports the selected row to the delegate and then closes; cancelling and tapping
 * outside the panel only close. All three end in hide, which reports the closing, slides the panel
 * down and then removes the view. The closing_ flag, cleared by show, makes a closing run only
 * once. The picker control reads its rows from dataArray_ through the data-source methods at the
 * end.
 */
#include "wallet/security/VZSelectIssueView.h"

#include "foundation/views/UIColor+Hex.h"
#include "foundation/views/VZFont.h"
#include "foundation/views/VZLabel.h"
#include "foundation/views/VZPlainView.h"
#include "kit/controls/Button.h"
#include "kit/controls/Label.h"
#include "kit/core/Guard.h"
#include "kit/views/TapGestureRecognizer.h"
#include "kit/views/Window.h"
#include "ui/VZRoutes.h"
#include "ui/controls/VZFeedViews.h"
#include "wallet/security/VZSecurityIssueItem.h"

namespace {

std::shared_ptr<kit::Button> panelButton(const kit::Rect& frame, const char* title, uint32_t colour) {
  auto button = kit::Button::buttonWithType(kit::ButtonType::Custom);
  button->initWithFrame(frame);
  button->setTitle(std::string(title), kit::ControlStateNormal);
  button->setTitleColor(colorWithHex(colour), kit::ControlStateNormal);
  button->titleLabel()->setFont(vzfont::appFont(15));
  return button;
}

}  // namespace

void VZSelectIssueView::initWithFrame(const kit::Rect& frame, const IssueList& dataSourceArray) {
  kit::View::initWithFrame(frame);
  // Filled before setUpViews, which connects the picker control that reads its rows from this
  // list.
  dataArray_ = dataSourceArray;
  setUpViews(frame);
}

void VZSelectIssueView::setUpViews(const kit::Rect& frame) {
  const double w = frame.width(), h = frame.height();
  auto weak = weakSelf<VZSelectIssueView>();
  auto tap = kit::make<kit::TapGestureRecognizer>();
  // The recognizer covers the whole view, panel included, so the location is passed on for
  // tapRemoveOfSelf to sort out.
  tap->initWithTarget(this,
                      kit::guard(weak, [this](kit::GestureRecognizer& g) { tapRemoveOfSelf(g.locationInView(this)); }));
  addGestureRecognizer(tap);

  // Starts at y = h, just below the visible area; show moves it up to h - kPanelHeight and hide
  // moves it back to h.
  backView_ = vzview::filled({0, h, w, kPanelHeight}, kit::Color::whiteColor());
  addSubview(backView_);
  cancleButton_ = panelButton({0, 5, 80, 40}, "取消", 0x333333);
  cancleButton_->addTarget(this, std::function<void()>(kit::guard(weak, [this] { cancleAction(); })),
                           kit::ControlEventTouchUpInside);
  backView_->addSubview(cancleButton_);
  okButton_ = panelButton({w - 80, 5, 80, 40}, "确定", 0xFF4770);
  okButton_->addTarget(this, std::function<void()>(kit::guard(weak, [this] { okAction(); })),
                       kit::ControlEventTouchUpInside);
  backView_->addSubview(okButton_);
  auto line = vzfeed::strip(backView_, {0, 0, w, 0.5}, 0xDFDFDF);
  selectPickerView_ = kit::make<kit::PickerView>();
  // Aligned with the panel's lower edge; the space above it holds the two buttons.
  selectPickerView_->initWithFrame({0, kPanelHeight - kPickerHeight, w, kPickerHeight});
  selectPickerView_->setShowsSelectionIndicator(true);
  selectPickerView_->setDataSource(weakSelf<VZSelectIssueView>());
  selectPickerView_->setDelegate(weakSelf<VZSelectIssueView>());
  backView_->addSubview(selectPickerView_);
}

// Without a main window nothing is shown and closing_ keeps its value. Otherwise the flag is
// cleared, so a view that was closed can be shown again.
void VZSelectIssueView::show() {
  auto window = VZRoutes::mainWindow();
  if (!window) return;
  closing_ = false;
  window->addSubview(self<kit::View>());
  const double h = bounds().height();
  kit::View::animateWithDuration(kSlideSeconds, [this, h] {
    kit::Rect f = backView_->frame();
    f.origin.y = h - kPanelHeight;
    backView_->setFrame(f);
  });
}

// A second call during the slide returns at once, so the delegate hears of one closing only. The
// delegate is told before the animation starts, which lets the page's arrow turn back while the
// panel slides.
void VZSelectIssueView::hide() {
  if (closing_) return;
  closing_ = true;
  if (auto d = delegate()) d->clickBack();
  const double h = bounds().height();
  // Keeps the view alive until the slide has ended and the completion has removed it, even if its
  // owner lets go earlier.
  auto keep = self<VZSelectIssueView>();
  kit::View::animateWithDuration(
      kSlideSeconds,
      [this, h] {
        kit::Rect f = backView_->frame();
        f.origin.y = h;
        backView_->setFrame(f);
      },
      [keep](bool) { keep->removeFromSuperview(); });
}

// The row is reported before hide, so the delegate gets the choice first and the closing second.
// With an empty list no row is in range, and the panel just closes. A tap during the closing slide
// is ignored.
void VZSelectIssueView::okAction() {
  if (closing_) return;
  const long row = selectPickerView_->selectedRowInComponent(0);
  if (auto d = delegate(); d && row >= 0 && row < long(dataArray_.size())) d->clickOkActionWith(row);
  hide();
}

void VZSelectIssueView::cancleAction() {
  hide();
}

// The location is in this view's coordinates, as is the panel's frame, so the two can be compared
// directly.
void VZSelectIssueView::tapRemoveOfSelf(kit::Point location) {
  // Taps on the panel belong to its buttons and its picker.
  if (backView_->frame().contains(location)) return;
  hide();
}

long VZSelectIssueView::numberOfRowsInComponent(kit::PickerView&, long) {
  return long(dataArray_.size());
}

// A row out of range or a null item has no title; an item without text gives just "?". The
// question mark is added here in the same way as on the page's question button.
std::optional<std::string> VZSelectIssueView::titleForRow(kit::PickerView&, long row, long) {
  if (row < 0 || row >= long(dataArray_.size()) || !dataArray_[size_t(row)]) return std::nullopt;
  return dataArray_[size_t(row)]->issue_content.value_or("") + "?";
}

// Builds a new label on each call and ignores the view offered for reuse. The text comes from
// titleForRow, so its range checks apply here too, and a row without a title becomes an empty
// label.
std::shared_ptr<kit::View> VZSelectIssueView::viewForRow(kit::PickerView& picker, long row, long component,
                                                         std::shared_ptr<kit::View>) {
  auto label = vzlabel::make({0, 0, 200, 37}, 17, 0x333333);
  label->setBackgroundColor(kit::Color::whiteColor());
  label->setTextAlignment(kit::TextAlignment::Center);
  label->setText(titleForRow(picker, row, component).value_or(""));
  return label;
}
