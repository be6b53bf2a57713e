#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "kit/controls/TextView.h"
#include "kit/core/Make.h"

class VZPostNewController;

// The text rules of the publish page's title and body: the limits (a return ends the editing, a
// paste past the limit is cut to it), the body's counter, and the keyboard going away when the
// page scrolls. The delegate of both text views and of the page's scroll view; holds the page
// weakly.
class VZPostNewTextRules : public kit::Object, public kit::TextViewDelegate {
 public:
  void initWithScreen(const std::shared_ptr<VZPostNewController>& screen);
  // Shows the body's length against its limit.
  void updateBodyCounter();

  bool shouldChangeTextInRange(kit::TextView& textView, kit::Range range, const std::string& replacement) override;
  void textViewDidChange(kit::TextView& textView) override;
  void scrollViewDidScroll(kit::ScrollView& scrollView) override;

 private:
  bool isBody(const kit::TextView& textView) const;
  int64_t limitOf(const kit::TextView& textView) const;

  std::weak_ptr<VZPostNewController> screen_;
};
