/*
 * Converts between dates in seconds since 1970 and text, guided by a pattern. Both directions cut
 * the pattern into tokens and walk them in order: reading moves one index through the text and
 * gives up at the first mismatch, writing appends a piece per token. Reading assembles the fields
 * as if they were UTC and then subtracts the zone's offset, or leaves the conversion to the
 * device's zone; writing shifts the date by the offset before splitting it into fields. Weekday
 * and half-day names can be written but not read.
 */
#include "kit/core/DateFormatter.h"

#include <cmath>
#include <cstdio>
#include <ctime>
#include <vector>

#include "kit/core/Clock.h"
#include "kit/core/Locale.h"

namespace kit {
namespace {

// A run of one letter, as "yyyy" gives field 'y' and count 4, or a stretch of literal text.
struct Token {
  char field = 0;  // 0 for a literal
  int count = 0;
  std::string literal;
};

std::vector<Token> tokenize(std::string_view p) {
  std::vector<Token> out;
  size_t i = 0;
  auto addLiteral = [&](std::string_view s) {
    // Neighbouring literals merge, so a multi-byte character added byte by byte ends up whole in
    // one token.
    if (!out.empty() && out.back().field == 0) {
      out.back().literal += s;
    } else {
      out.push_back({0, 0, std::string(s)});
    }
  };
  while (i < p.size()) {
    char c = p[i];
    if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z')) {
      size_t j = i;
      while (j < p.size() && p[j] == c) ++j;
      out.push_back({c, static_cast<int>(j - i), {}});
      i = j;
    } else if (c == '\'') {
      size_t j = p.find('\'', i + 1);
      // Two quotes in a row stand for one apostrophe.
      if (j == i + 1) {
        addLiteral("'");
        i += 2;
      } else {
        // An unclosed quote takes the rest of the pattern.
        if (j == std::string_view::npos) j = p.size();
        addLiteral(p.substr(i + 1, j - i - 1));
        i = j + 1;
      }
    } else {
      addLiteral(p.substr(i, 1));
      ++i;
    }
  }
  return out;
}

bool isNumericField(char f) {
  return f == 'y' || f == 'M' || f == 'd' || f == 'H' || f == 'h' || f == 'm' || f == 's' || f == 'S';
}
bool isZoneField(char f) {
  return f == 'Z' || f == 'z' || f == 'X' || f == 'x' || f == 'O';
}

// Reads a zone: "Z", "UTC"/"GMT" alone or followed by an offset, or an offset "+08", "+0800", "+08:00".
bool readZone(std::string_view s, size_t& i, int64_t& offset) {
  // Works on a copy of the index, so a failed read leaves both i and offset untouched.
  size_t j = i;
  bool named = false;
  if (s.substr(j, 3) == "GMT" || s.substr(j, 3) == "UTC") {
    j += 3;
    named = true;
  } else if (j < s.size() && s[j] == 'Z') {
    i = j + 1;
    offset = 0;
    return true;
  }
  if (j >= s.size() || (s[j] != '+' && s[j] != '-')) {
    // A bare "GMT" or "UTC" is offset 0; without a name the sign is required.
    if (!named) return false;
    i = j;
    offset = 0;
    return true;
  }
  int sign = s[j] == '-' ? -1 : 1;
  ++j;
  auto digit = [&](size_t k) { return k < s.size() && s[k] >= '0' && s[k] <= '9'; };
  int hours = 0, minutes = 0;
  if (!digit(j)) return false;
  hours = s[j++] - '0';
  // The second hour digit is optional: "+8" is eight hours. "+800" reads as 80 hours and is
  // refused below.
  if (digit(j)) {
    hours = hours * 10 + (s[j++] - '0');
  }
  // Minutes count only as a full pair; in "+08:3" the ":3" stays unread for the tokens that
  // follow.
  if (j < s.size() && s[j] == ':' && digit(j + 1) && digit(j + 2)) {
    minutes = (s[j + 1] - '0') * 10 + (s[j + 2] - '0');
    j += 3;
  } else if (digit(j) && digit(j + 1)) {
    minutes = (s[j] - '0') * 10 + (s[j + 1] - '0');
    j += 2;
  }
  if (hours > 18 || minutes > 59) return false;
  // "-0330" gives -(3 * 3600 + 30 * 60) = -12600.
  offset = sign * (hours * 3600 + minutes * 60);
  i = j;
  return true;
}

// The width is a minimum: 5 at width 2 gives "05", while 2016 at width 1 stays "2016".
std::string pad(int64_t v, int width) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%0*lld", width, static_cast<long long>(v));
  return buf;
}

std::string offsetText(int64_t offset, bool colon, const char* prefix) {
  std::string out = prefix;
  out += offset < 0 ? '-' : '+';
  // Divides the magnitude, with the sign already written: -12600 gives 3 hours and 30 minutes,
  // "-0330".
  int64_t a = offset < 0 ? -offset : offset;
  out += pad(a / 3600, 2);
  if (colon) out += ':';
  out += pad(a / 60 % 60, 2);
  return out;
}

// Indexed by tm_wday, where 0 is Sunday, so the order must stay.
const char* kShortWeekdays[] = {"周日", "周一", "周二", "周三", "周四", "周五", "周六"};
const char* kLongWeekdays[] = {"星期日", "星期一", "星期二", "星期三", "星期四", "星期五", "星期六"};

}  // namespace

std::optional<double> DateFormatter::dateFromString(std::string_view s) const {
  std::vector<Token> tokens = tokenize(pattern_);
  // Fields the pattern lacks keep these values: "HH:mm" gives a time on 1 January 1970.
  int64_t year = 1970, month = 1, day = 1, hour = 0, minute = 0, second = 0;
  double fraction = 0;
  std::optional<int64_t> zone;
  size_t i = 0;
  for (size_t t = 0; t < tokens.size(); ++t) {
    const Token& tok = tokens[t];
    if (tok.field == 0) {
      if (s.substr(i, tok.literal.size()) != tok.literal) return std::nullopt;
      i += tok.literal.size();
      continue;
    }
    if (isZoneField(tok.field)) {
      // The zone's letter and count don't matter in reading; any form readZone() knows is taken.
      int64_t off = 0;
      if (!readZone(s, i, off)) return std::nullopt;
      zone = off;
      continue;
    }
    if (!isNumericField(tok.field)) return std::nullopt;  // names are not read
    // Abutting numeric fields take exactly their width; others take every digit there is.
    bool abutting = t + 1 < tokens.size() && isNumericField(tokens[t + 1].field);
    size_t start = i;
    // With "yyyyMMdd", "20160615" splits into 2016, 06 and 15, since year and month stop at their
    // own widths. The limit of 18 digits keeps the value within int64_t.
    while (i < s.size() && s[i] >= '0' && s[i] <= '9' && (!abutting || i - start < size_t(tok.count)) &&
           i - start < 18) {
      ++i;
    }
    size_t n = i - start;
    if (n == 0 || (abutting && n != size_t(tok.count))) return std::nullopt;
    int64_t v = 0;
    for (size_t k = start; k < i; ++k) v = v * 10 + (s[k] - '0');
    switch (tok.field) {
      case 'y':
        if (tok.count == 2 && n == 2) {
          // Two digits: the year within 80 years before and 20 after now.
          std::tm now = TimeZone::utcTime(Clock::current().date());
          // In 2016, "36" becomes 2036 and stays, while "37" becomes 2037, passes the limit and
          // turns into 1937. Late in a century the other correction applies: in 2090, "05" first
          // gives 2005 and then 2105.
          int64_t nowYear = now.tm_year + 1900;
          int64_t y = nowYear / 100 * 100 + v;
          if (y > nowYear + 20) y -= 100;
          if (y <= nowYear - 80) y += 100;
          v = y;
        }
        year = v;
        break;
      case 'M':
        month = v;
        break;
      case 'd':
        day = v;
        break;
      case 'H':
      case 'h':
        hour = v;
        break;
      case 'm':
        minute = v;
        break;
      case 's':
        second = v;
        break;
      case 'S':
        // Scales by the digits read, not by the pattern's count: "5" is 0.5 and "050" is 0.05.
        fraction = static_cast<double>(v) / std::pow(10.0, static_cast<double>(n));
        break;
    }
  }
  // Text left over after the last token fails the whole read.
  if (i != s.size()) return std::nullopt;
  // Hour, minute and second need no lower bound, as no sign is ever read into them.
  if (month < 1 || month > 12 || day < 1 || day > 31 || hour > 23 || minute > 59 || second > 60) {
    return std::nullopt;
  }
  std::tm tm{};
  // std::tm counts years from 1900 and months from 0.
  tm.tm_year = static_cast<int>(year - 1900);
  tm.tm_mon = static_cast<int>(month - 1);
  tm.tm_mday = static_cast<int>(day);
  tm.tm_hour = static_cast<int>(hour);
  tm.tm_min = static_cast<int>(minute);
  tm.tm_sec = static_cast<int>(second);
  // A day past the month's end is refused, as the platform refuses it.
  std::tm check = tm;
  // Relies on the conversion carrying surplus days into the next month: 31 April comes back as 1
  // May, and the day no longer matches.
  double asUtc = TimeZone::dateFromUtc(check);
  std::tm back = TimeZone::utcTime(asUtc);
  if (back.tm_mday != tm.tm_mday) return std::nullopt;
  double date;
  if (zone) {
    // Offsets are east of UTC, so 08:00 at +0800 loses 28800 seconds and becomes 00:00 UTC.
    date = asUtc - static_cast<double>(*zone);
  } else if (fixedOffset_) {
    date = asUtc - static_cast<double>(*fixedOffset_);
  } else {
    date = TimeZone::dateFromLocal(tm);
  }
  return date + fraction;
}

std::string DateFormatter::stringFromDate(double date) const {
  // Floor rather than truncation keeps the fraction from going negative before 1970: -0.25 splits
  // into -1 and 0.75.
  double whole = std::floor(date);
  double fraction = date - whole;
  std::tm tm;
  int64_t offset;
  if (fixedOffset_) {
    offset = *fixedOffset_;
    // Splitting the shifted date as UTC yields the zone's own wall-clock fields.
    tm = TimeZone::utcTime(whole + static_cast<double>(offset));
  } else {
    tm = TimeZone::localTime(whole);
    // The offset in force at that date, which may differ from today's where clocks change with the
    // season.
    offset = tm.tm_gmtoff;
  }
  std::string out;
  for (const Token& tok : tokenize(pattern_)) {
    switch (tok.field) {
      case 0:
        out += tok.literal;
        break;
      case 'y':
        // "yy" writes 2016 as "16"; for other counts the count is just the minimum width.
        out += tok.count == 2 ? pad((tm.tm_year + 1900) % 100, 2) : pad(tm.tm_year + 1900, tok.count);
        break;
      case 'M':
        out += pad(tm.tm_mon + 1, tok.count);
        break;
      case 'd':
        out += pad(tm.tm_mday, tok.count);
        break;
      case 'H':
        out += pad(tm.tm_hour, tok.count);
        break;
      case 'h':
        // Midnight and noon both show as 12, and 13 shows as 1.
        out += pad(tm.tm_hour % 12 == 0 ? 12 : tm.tm_hour % 12, tok.count);
        break;
      case 'm':
        out += pad(tm.tm_min, tok.count);
        break;
      case 's':
        out += pad(tm.tm_sec, tok.count);
        break;
      case 'S': {
        // Digits are cut, not rounded. The small addend makes up for binary error: 0.29 * 100
        // falls just short of 29 and would be cut to 28.
        int64_t digits = static_cast<int64_t>(fraction * std::pow(10.0, tok.count) + 1e-6);
        out += pad(digits, tok.count);
        break;
      }
      case 'E':
        out += tok.count >= 4 ? kLongWeekdays[tm.tm_wday] : kShortWeekdays[tm.tm_wday];
        break;
      case 'a':
        out += tm.tm_hour < 12 ? "上午" : "下午";
        break;
      case 'Z':
        if (tok.count == 4) {
          out += offsetText(offset, true, "GMT");
        } else if (tok.count >= 5) {
          out += offset == 0 ? std::string("Z") : offsetText(offset, true, "");
        } else {
          out += offsetText(offset, false, "");
        }
        break;
      case 'z':
      case 'O':
        out += offsetText(offset, true, "GMT");
        break;
      case 'X':
      case 'x':
        // Only 'X' shortens a zero offset to "Z"; 'x' writes it out. The colon comes in from three
        // letters on.
        out += offset == 0 && tok.field == 'X' ? std::string("Z") : offsetText(offset, tok.count >= 3, "");
        break;
      default:
        // Unknown letters are written back as they stand, though reading refuses them.
        out += std::string(static_cast<size_t>(tok.count), tok.field);
        break;
    }
  }
  return out;
}

std::string DateFormatter::describe(double date) {
  DateFormatter f("yyyy-MM-dd HH:mm:ss Z");
  f.setTimeZoneOffset(0);
  return f.stringFromDate(date);
}

}  // namespace kit
