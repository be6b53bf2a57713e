/*
 * Keeps a UTF-8 string beside an ordered list of attribute runs whose ranges count UTF-16 units.
 * An edit clamps its range, splits the runs at both ends so that whole runs fill it, changes those
 * runs and then merges equal neighbours. The merge must come last, since equality compares the run
 * lists and not just the look they give.
 */
#include "kit/text/AttributedString.h"

#include <algorithm>

namespace kit {

AttributedString::AttributedString(std::string text, TextAttributes attributes) : text_(std::move(text)) {
  int64_t n = length();
  // An empty text gets no run, so attributes passed with it are dropped.
  if (n > 0) runs_.push_back({{0, n}, std::move(attributes)});
}

void AttributedString::splitAt(int64_t index) {
  for (size_t i = 0; i < runs_.size(); ++i) {
    auto& r = runs_[i];
    if (index > r.range.location && index < r.range.end()) {
      Run tail{{index, r.range.end() - index}, r.attributes};
      r.range.length = index - r.range.location;
      // The insert may move the runs in memory, so `r` must not be used after it; the tail is
      // built and the head shortened first.
      runs_.insert(runs_.begin() + static_cast<long>(i) + 1, tail);
      return;
    }
  }
}

void AttributedString::coalesce() {
  std::vector<Run> out;
  for (auto& r : runs_) {
    if (r.range.length <= 0) continue;
    // Runs {0, 3} and {3, 2} with equal attributes become {0, 5}.
    if (!out.empty() && out.back().attributes == r.attributes && out.back().range.end() == r.range.location) {
      out.back().range.length += r.range.length;
    } else {
      out.push_back(r);
    }
  }
  runs_.swap(out);
}

template <class F>
static void overRange(std::vector<AttributedString::Run>& runs, Range range, F f) {
  for (auto& r : runs)
    if (r.range.location >= range.location && r.range.end() <= range.end()) f(r.attributes);
}

bool AttributedString::isolate(Range& range) {
  int64_t n = length();
  range.location = std::clamp<int64_t>(range.location, 0, n);
  // Clamped after the location, so the upper bound cannot be negative: location 8, length 5 in a
  // text of 10 gives length 2.
  range.length = std::clamp<int64_t>(range.length, 0, n - range.location);
  if (range.length == 0) return false;
  splitAt(range.location);
  splitAt(range.end());
  return true;
}

void AttributedString::addAttributes(const TextAttributes& a, Range range) {
  if (!isolate(range)) return;
  overRange(runs_, range, [&](TextAttributes& t) {
    if (a.font) t.font = a.font;
    if (a.foregroundColor) t.foregroundColor = a.foregroundColor;
    if (a.backgroundColor) t.backgroundColor = a.backgroundColor;
    if (a.kern) t.kern = a.kern;
    // None means "not named" here, so adding attributes cannot clear an underline; setAttributes
    // can.
    if (a.underline != UnderlineStyle::None) t.underline = a.underline;
    if (a.strikethrough != UnderlineStyle::None) t.strikethrough = a.strikethrough;
    if (a.paragraphStyle) t.paragraphStyle = a.paragraphStyle;
    if (a.link) t.link = a.link;
  });
  coalesce();
}

void AttributedString::setAttributes(const TextAttributes& a, Range range) {
  if (!isolate(range)) return;
  overRange(runs_, range, [&](TextAttributes& t) { t = a; });
  coalesce();
}

void AttributedString::append(const AttributedString& other) {
  int64_t offset = length();
  text_ += other.text_;
  for (auto r : other.runs_) {
    r.range.location += offset;
    runs_.push_back(r);
  }
  // The last run of the old text and the first appended one may be equal and merge at the seam.
  coalesce();
}

TextAttributes AttributedString::attributesAt(int64_t index) const {
  for (const auto& r : runs_)
    if (index >= r.range.location && index < r.range.end()) return r.attributes;
  return {};
}

}  // namespace kit
