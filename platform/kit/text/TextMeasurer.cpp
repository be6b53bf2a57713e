/*
 * Keeps the process's one text measurer in a slot filled on demand, and measures with fixed
 * metrics by plain arithmetic. The slot, its factory and their mutex are function-local statics,
 * so they exist at first use whatever the order of static initialisation. A request that finds the
 * slot empty fills it from the factory, or with PangoTextMeasurer when none is registered.
 */
#include "kit/text/TextMeasurer.h"

#include <algorithm>
#include <cmath>
#include <mutex>

#include "kit/text/PangoTextMeasurer.h"

namespace kit {
namespace {
std::mutex& mu() {
  static std::mutex m;
  return m;
}
std::shared_ptr<TextMeasurer> (*&factory())() {
  static std::shared_ptr<TextMeasurer> (*f)() = nullptr;
  return f;
}
std::shared_ptr<TextMeasurer>& slot() {
  static std::shared_ptr<TextMeasurer> s;
  return s;
}
}  // namespace

TextMeasurer& TextMeasurer::current() {
  return *currentShared();
}

std::shared_ptr<TextMeasurer> TextMeasurer::currentShared() {
  std::lock_guard lock(mu());
  // The factory runs with the mutex held, and std::mutex is not recursive, so it must not call
  // back into current() or set().
  if (!slot()) slot() = factory() ? factory()() : std::make_shared<PangoTextMeasurer>();
  return slot();
}

void TextMeasurer::set(std::shared_ptr<TextMeasurer> m) {
  std::lock_guard lock(mu());
  slot() = std::move(m);
}

void TextMeasurer::setDefaultFactory(std::shared_ptr<TextMeasurer> (*f)()) {
  std::lock_guard lock(mu());
  factory() = f;
  // Empties the slot even when set() filled it, so the next request uses the new factory.
  slot().reset();
}

TextMeasurement FixedTextMeasurer::measure(const AttributedString& text, const Font& defaultFont,
                                           const TextLayoutOptions& options) {
  TextMeasurement m;
  const auto cps = text::toUtf32(text.string());
  if (cps.empty()) return m;
  double fontSize = defaultFont.pointSize;
  double maxW = options.maxSize.width > 0 ? options.maxSize.width : INFINITY;
  double lineH = std::ceil(fontSize * lineHeight_);
  double widest = 0, line = 0;
  int lines = 1;
  for (char32_t c : cps) {
    if (c == U'\n') {
      widest = std::max(widest, line), line = 0, ++lines;
      continue;
    }
    double w = fontSize * advance_ * (c < 0x80 ? 1 : 2) * (c >= 0x10000 ? 1 : 1);
    // A character wider than the whole width still goes on an empty line; the 1e-9 keeps rounding
    // from wrapping text that just fits.
    if (line > 0 && line + w > maxW + 1e-9) {
      widest = std::max(widest, line), line = 0, ++lines;
    }
    line += w;
  }
  widest = std::max(widest, line);
  int allowed = lines;
  if (options.numberOfLines > 0) allowed = std::min(allowed, options.numberOfLines);
  // An unbounded height (FLT_MAX) allows every line; only a height below them cuts lines.
  if (options.maxSize.height > 0 && options.maxSize.height / lineH < allowed)
    allowed = std::max(1, int(options.maxSize.height / lineH));
  m.truncated = allowed < lines;
  m.lineCount = allowed;
  m.size = {std::min(widest, maxW), allowed * lineH};
  return m;
}

}  // namespace kit
