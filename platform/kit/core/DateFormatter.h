#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace kit {

// Reads and writes dates (seconds since 1970 UTC) by a pattern, as the platform's date formatter
// does: "yyyy" "yy" "MM" "M" "dd" "d" "HH" "H" "mm" "ss" "S…" (fraction), "E"/"EEEE" (weekday),
// "Z" (+0800), "ZZZZZ" (+08:00), "z"/"zzzz"/"ZZZZ" (GMT+08:00); other characters and 'quoted'
// texts stand for themselves. Reading needs the whole text to match; a zone in the text wins over
// the formatter's zone. Weekday names follow the Chinese locale ("周三", "星期三").
class DateFormatter {
 public:
  DateFormatter() = default;
  explicit DateFormatter(std::string pattern) : pattern_(std::move(pattern)) {}

  const std::string& dateFormat() const { return pattern_; }
  void setDateFormat(std::string pattern) { pattern_ = std::move(pattern); }

  // The zone fields are read and written in: the device's current zone (the default) or a fixed
  // offset east of UTC ("UTC" is offset 0).
  void setTimeZoneToCurrent() { fixedOffset_.reset(); }
  void setTimeZoneOffset(int64_t secondsFromGMT) { fixedOffset_ = secondsFromGMT; }
  std::optional<int64_t> fixedTimeZoneOffset() const { return fixedOffset_; }

  std::optional<double> dateFromString(std::string_view text) const;
  std::string stringFromDate(double date) const;

  // The platform's standard description of a date: its UTC time "yyyy-MM-dd HH:mm:ss +0000".
  static std::string describe(double date);

 private:
  std::string pattern_;
  std::optional<int64_t> fixedOffset_;
};

}  // namespace kit
