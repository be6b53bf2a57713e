#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "kit/Forward.h"
#include "kit/controls/Label.h"
#include "kit/text/AttributedString.h"

namespace lq {

// A label that draws marked-up text and reports taps on its styled ranges.
//
// The markup is plain text with elements "<name>…</name>" (nested elements allowed). A style
// book maps a name to attributes and, optionally, a tap action. The style "body" covers the whole
// text; each element adds its own style over its range; a range whose style has an action is
// tappable and also takes the style "link". Unknown names only mark their range; a tag that is
// never closed, or a "<" that starts no tag, stays as text.
class AttributedLabel : public kit::Label {
 public:
  struct Style {
    kit::TextAttributes attributes;
    std::function<void()> action;  // empty: the range is not tappable
  };
  using StyleBook = std::map<std::string, Style>;

  void initWithFrame(const kit::Rect& frame) override;

  // The attributed text of the markup; `tappable` (when given) receives the ranges that have an
  // action, with their actions, in text order.
  struct Tappable {
    kit::Range range;
    std::function<void()> action;
  };
  static kit::AttributedString attributedStringWithMarkup(const std::string& markup, const StyleBook& book,
                                                          std::vector<Tappable>* tappable = nullptr);

  // Shows the markup and makes its ranges with actions tappable. Attributes added afterwards
  // through setAttributedText keep the tappable ranges as long as the text stays the same.
  void setMarkup(const std::string& markup, const StyleBook& book);
  void setAttributedText(std::optional<kit::AttributedString> text) override;
  const std::vector<Tappable>& tappableRanges() const { return tappable_; }

  // Runs the action of the tappable range under the point (label coordinates); false when there
  // is none.
  bool tapAtPoint(kit::Point p);

 private:
  std::vector<Tappable> tappable_;
  std::string markupText_;  // the plain text the tappable ranges belong to
  std::shared_ptr<kit::TapGestureRecognizer> tap_;
};

}  // namespace lq
