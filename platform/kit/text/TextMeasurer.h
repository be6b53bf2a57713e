#pragma once

#include <memory>
#include <string>

#include "kit/core/Geometry.h"
#include "kit/text/AttributedString.h"

namespace kit {

// How a text is laid out for measuring and drawing.
struct TextLayoutOptions {
  // Width to wrap at, height to cut at; 0 or less means unbounded.
  Size maxSize{0, 0};
  int numberOfLines = 0;  // 0: as many as fit
  LineBreakMode lineBreakMode = LineBreakMode::WordWrap;
  TextAlignment alignment = TextAlignment::Natural;
  bool usesLineFragmentOrigin = true;
  bool usesFontLeading = false;
  bool truncatesLastVisibleLine = false;
};

struct TextMeasurement {
  Size size;          // the used rectangle, rounded up to whole points only by callers that want it
  int lineCount = 0;  // lines laid out (after cutting)
  bool truncated = false;
};

// The one text measurer every view uses. The graphics layer installs the real one (pango over the
// installed CJK font); tests may install a fixed one.
class TextMeasurer {
 public:
  virtual ~TextMeasurer() = default;
  virtual TextMeasurement measure(const AttributedString& text, const Font& defaultFont,
                                  const TextLayoutOptions& options) = 0;
  TextMeasurement measure(const std::string& text, const Font& font, const TextLayoutOptions& options) {
    return measure(AttributedString(text), font, options);
  }

  // The installed measurer: the real one (kit::PangoTextMeasurer) unless a test replaced it.
  static TextMeasurer& current();
  static std::shared_ptr<TextMeasurer> currentShared();
  static void set(std::shared_ptr<TextMeasurer> measurer);  // nullptr puts the default back

  // The default measurer's factory; the graphics layer registers the real one at start.
  static void setDefaultFactory(std::shared_ptr<TextMeasurer> (*factory)());
};

// Installs a measurer for a scope and puts back the previous one.
class ScopedTextMeasurer {
 public:
  explicit ScopedTextMeasurer(std::shared_ptr<TextMeasurer> m) : previous_(TextMeasurer::currentShared()) {
    TextMeasurer::set(std::move(m));
  }
  ~ScopedTextMeasurer() { TextMeasurer::set(previous_); }
  ScopedTextMeasurer(const ScopedTextMeasurer&) = delete;
  ScopedTextMeasurer& operator=(const ScopedTextMeasurer&) = delete;

 private:
  std::shared_ptr<TextMeasurer> previous_;
};

// A measurer with fixed metrics for layout tests: every UTF-16 unit is `advance` wide (a CJK or
// other non-ASCII character twice that), lines are `lineHeight` high, wrapping at characters.
class FixedTextMeasurer : public TextMeasurer {
 public:
  explicit FixedTextMeasurer(double advancePerPoint = 0.5, double lineHeightPerPoint = 1.2)
      : advance_(advancePerPoint), lineHeight_(lineHeightPerPoint) {}
  TextMeasurement measure(const AttributedString& text, const Font& defaultFont,
                          const TextLayoutOptions& options) override;
  using TextMeasurer::measure;

 private:
  double advance_, lineHeight_;
};

}  // namespace kit
