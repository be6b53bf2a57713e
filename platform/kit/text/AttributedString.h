#pragma once

#include <optional>
#include <string>
#include <vector>

#include "kit/graphics/Color.h"
#include "kit/text/Font.h"
#include "kit/text/Text.h"

namespace kit {

enum class TextAlignment { Left = 0, Center = 1, Right = 2, Justified = 3, Natural = 4 };

enum class LineBreakMode {
  WordWrap = 0,
  CharWrap = 1,
  Clip = 2,
  TruncateHead = 3,
  TruncateTail = 4,
  TruncateMiddle = 5,
};

enum class UnderlineStyle { None = 0, Single = 1, Thick = 2, Double = 9 };

struct ParagraphStyle {
  TextAlignment alignment = TextAlignment::Natural;
  double lineSpacing = 0;
  double paragraphSpacing = 0;
  double headIndent = 0;
  double firstLineHeadIndent = 0;
  // Lines shorter than this are made this high, their text at the bottom of the line.
  double minimumLineHeight = 0;
  LineBreakMode lineBreakMode = LineBreakMode::WordWrap;
  bool operator==(const ParagraphStyle&) const = default;
};

// The attributes of one run of text; an unset attribute falls back to the label's own.
// The first two members are the look of a bar title too (NavigationBar, BarButtonItem).
struct TextAttributes {
  std::optional<Color> foregroundColor;
  std::optional<Font> font;
  std::optional<Color> backgroundColor;
  std::optional<double> kern;
  UnderlineStyle underline = UnderlineStyle::None;
  UnderlineStyle strikethrough = UnderlineStyle::None;
  std::optional<ParagraphStyle> paragraphStyle;
  std::optional<std::string> link;
  bool operator==(const TextAttributes&) const = default;
};

// Text with attributes per range (ranges in UTF-16 units). Runs are kept in order and do not overlap.
class AttributedString {
 public:
  struct Run {
    Range range;
    TextAttributes attributes;
    bool operator==(const Run&) const = default;
  };

  AttributedString() = default;
  explicit AttributedString(std::string text, TextAttributes attributes = {});

  const std::string& string() const { return text_; }
  int64_t length() const { return text::length(text_); }
  const std::vector<Run>& runs() const { return runs_; }

  // Sets (replaces) the attributes named in `attributes` over the range; other attributes stay.
  void addAttributes(const TextAttributes& attributes, Range range);
  // Replaces every attribute over the range.
  void setAttributes(const TextAttributes& attributes, Range range);
  void append(const AttributedString& other);
  // The attributes at a UTF-16 index.
  TextAttributes attributesAt(int64_t index) const;

  bool operator==(const AttributedString&) const = default;

 private:
  void splitAt(int64_t index);
  // Clamps the range to the text and splits runs at its ends; false for an empty range.
  bool isolate(Range& range);
  void coalesce();
  std::string text_;
  std::vector<Run> runs_;
};

}  // namespace kit
