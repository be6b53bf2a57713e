/*
 * Keeps the title and body fields of the publish page within their length limits and the body
 * counter up to date. An edit is checked before it is applied, and the text is checked again after
 * it has changed. The two fields share these rules and are told apart by comparing addresses with
 * the page's body field.
 */
#include "publish/VZPostNewTextRules.h"

#include <cinttypes>
#include <cstdio>

#include "foundation/UIColor+Hex.h"
#include "foundation/UIViewController+HUD.h"
#include "kit/controls/Label.h"
#include "kit/text/Text.h"
#include "publish/VZPostNewController.h"
#include "ui/VScrollView.h"
#include "ui/VZBasetTextView.h"

namespace {

constexpr uint32_t kHintColor = 0xCCCCCC;
constexpr uint32_t kAccentColor = 0xFF4770;

// "(count/limit)" with the count in the accent colour.
kit::AttributedString counterText(const std::string& count, int64_t limit) {
  kit::AttributedString counter("(" + count + "/" + std::to_string(limit) + ")",
                                kit::TextAttributes{.foregroundColor = colorWithHex(kHintColor)});
  // The range starts at 1 to skip the bracket: in "(12/200)" it covers the two digits of 12.
  counter.addAttributes({.foregroundColor = colorWithHex(kAccentColor)}, {1, kit::text::length(count)});
  return counter;
}

}  // namespace

void VZPostNewTextRules::initWithScreen(const std::shared_ptr<VZPostNewController>& screen) {
  screen_ = screen;
}

bool VZPostNewTextRules::isBody(const kit::TextView& textView) const {
  auto screen = screen_.lock();
  return screen && &textView == screen->inputTextView().get();
}

// Any view that is not the page's body field gets the title limit, also once the page has gone.
int64_t VZPostNewTextRules::limitOf(const kit::TextView& textView) const {
  return isBody(textView) ? VZPostNewController::kBodyLimit : VZPostNewController::kTitleLimit;
}

bool VZPostNewTextRules::shouldChangeTextInRange(kit::TextView& textView, kit::Range range,
                                                 const std::string& replacement) {
  // Return closes the keyboard instead of adding a line. Only a lone line break matches, so pasted
  // text that contains one goes on to the length check.
  if (replacement == "\n") {
    textView.resignFirstResponder();
    return false;
  }
  const int64_t limit = limitOf(textView);
  const std::string current = textView.text();
  const int64_t length = kit::text::length(current);
  if (length - range.length + kit::text::length(replacement) <= limit) return true;
  const int64_t room = limit - length;
  // Fits in as much as there is room for. With a limit of 20, 18 characters present and 5 typed at
  // the cursor, 23 is too many, so the first 2 go in and the cursor is set behind them. The result
  // is false because the text has already been set here.
  if (room >= 0) {
    const std::string inserted = kit::text::prefix(replacement, room);
    textView.setText(kit::text::replace(current, range, inserted));
    textView.resignFirstResponder();
    textView.setSelectedRange({range.location + kit::text::length(inserted), 0});
    if (isBody(textView)) updateBodyCounter();
  } else {
    textView.setText(kit::text::prefix(kit::text::replace(current, range, replacement), limit - 1));
    auto screen = screen_.lock();
    if (isBody(textView) && screen->inputCountLabel())
      screen->inputCountLabel()->setAttributedText(counterText(std::to_string(limit), limit));
  }
  return false;
}

void VZPostNewTextRules::textViewDidChange(kit::TextView& textView) {
  const int64_t limit = limitOf(textView);
  const bool body = isBody(textView);
  // Catches text that grew past the limit without being stopped by shouldChangeTextInRange: it
  // shows a tip and cuts the end off.
  if (kit::text::length(textView.text()) > limit) {
    char tip[128];
    std::snprintf(tip, sizeof tip, "%s字数不能大于%" PRId64, body ? "内容" : "标题", limit);
    if (auto screen = screen_.lock()) showErrorTip(*screen, tip);
    textView.setText(kit::text::prefix(textView.text(), limit));
  }
  if (body) updateBodyCounter();
}

void VZPostNewTextRules::updateBodyCounter() {
  auto screen = screen_.lock();
  if (!screen || !screen->inputCountLabel() || !screen->inputTextView()) return;
  const std::string count = std::to_string(kit::text::length(screen->inputTextView()->text()));
  screen->inputCountLabel()->setAttributedText(counterText(count, VZPostNewController::kBodyLimit));
}

void VZPostNewTextRules::scrollViewDidScroll(kit::ScrollView& scrollView) {
  auto screen = screen_.lock();
  // Scrolling the page puts the body's keyboard away; other scroll views that report here are
  // ignored.
  if (screen && &scrollView == screen->baseScro().get() && screen->inputTextView())
    screen->inputTextView()->resignFirstResponder();
}
