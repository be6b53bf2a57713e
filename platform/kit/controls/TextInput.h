#pragma once

#include <optional>
#include <string>

#include "kit/text/Text.h"

namespace kit {

class AttributedString;

// What the keyboard sends to the first responder (text fields and text views take it).
class TextInput {
 public:
  virtual ~TextInput() = default;
  // Inserts (replacing the selection) as typing does, asking the delegate first; false when refused.
  virtual bool insertText(const std::string& text) = 0;
  virtual bool deleteBackward() = 0;
  // The return key.
  virtual void returnKeyPressed() = 0;

  // Composition by an input method. The marked text replaces the previous marked text, or the
  // selection when none is under way; `selectedRange` is the caret within it. Each step and the
  // commit ask the delegate as typing does; a refused one changes nothing and returns false.
  // Empty marked text cancels the composition.
  virtual bool setMarkedText(const std::string& text, Range selectedRange) = 0;
  // Commits the marked text (the text stays as it is, the composition ends).
  virtual bool unmarkText() = 0;
  // The marked text's range in the text; none while no composition is under way.
  virtual std::optional<Range> markedTextRange() const = 0;
};

// One step of a composition: the range of the present text it replaces, the marked range after it
// (none when the step cancels the composition) and the selection after it.
struct MarkedTextStep {
  Range replaced;
  std::optional<Range> marked;
  Range selection;
};
MarkedTextStep markedTextStep(const std::optional<Range>& marked, Range selection, const std::string& text,
                              Range selectedRange);

// The attributed text as drawn during a composition: the marked range underlined.
AttributedString withMarkedUnderline(AttributedString text, const std::optional<Range>& marked);

// `r` moved and cut to lie within `text` (UTF-16 units).
Range clampedTextRange(const std::string& text, Range r);

// What the delete key removes from `text` given the selection: the selection itself, or when it is
// empty the character before the caret (two units for a surrogate pair); nothing at the start.
std::optional<Range> backwardDeletionRange(const std::string& text, Range selection);

}  // namespace kit
