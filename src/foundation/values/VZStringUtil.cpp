/*
 * Tests, cleans, measures and reformats texts, mostly through static methods that keep no state.
 * The shared instance exists because the presence test isNONil is an instance method, and the
 * static validators and city names reach it there. Measuring methods build a styled text and
 * funnel into one helper that fills the layout options. Server dates are parsed to seconds,
 * shifted by the zone offset and only then printed.
 */
#include "foundation/values/VZStringUtil.h"

#include <cfloat>
#include <cstdio>
#include <cstdlib>
#include <nlohmann/json.hpp>
#include <regex>

#include "foundation/values/NSString+NSStringEx.h"
#include "foundation/values/VZSystemVersion.h"
#include "foundation/values/VZTimeParser.h"
#include "kit/core/DateFormatter.h"
#include "kit/core/Locale.h"
#include "kit/core/Singleton.h"
#include "kit/stores/Bundle.h"
#include "kit/system/Device.h"
#include "kit/text/AttributedString.h"
#include "kit/text/Text.h"
#include "kit/text/TextMeasurer.h"

namespace {

// The platform's whitespace set: horizontal blanks only.
bool isHorizontalBlank(char32_t c) {
  return c == ' ' || c == '\t' || c == 0x00A0 || c == 0x1680 || (c >= 0x2000 && c <= 0x200A) || c == 0x202F ||
         c == 0x205F || c == 0x3000;
}
bool isLineBreak(char32_t c) {
  return c == '\n' || c == '\r' || c == 0x0B || c == 0x0C || c == 0x85 || c == 0x2028 || c == 0x2029;
}

// Works on code points, since blanks such as U+3000 take several bytes in UTF-8. An all-blank text
// gives an empty one, and a text with nothing to trim comes back byte for byte.
template <class Pred>
std::string trim(std::string_view text, Pred blank) {
  std::u32string s = kit::text::toUtf32(text);
  size_t b = 0, e = s.size();
  while (b < e && blank(s[b])) ++b;
  while (e > b && blank(s[e - 1])) --e;
  if (b == 0 && e == s.size()) return std::string(text);
  return kit::text::fromUtf32(std::u32string_view(s).substr(b, e - b));
}

// Comparing single bytes is enough for an ASCII character, because UTF-8 never uses such a byte
// inside a longer sequence.
std::string removeAll(std::string_view text, char c) {
  std::string out;
  out.reserve(text.size());
  for (char ch : text) {
    if (ch != c) out.push_back(ch);
  }
  return out;
}

bool endsWith(std::string_view s, std::string_view suffix) {
  return s.size() >= suffix.size() && s.substr(s.size() - suffix.size()) == suffix;
}

// Bounding sizes of the largest 32-bit float (and anything near it) mean "unbounded".
double bound(double v) {
  // FLT_MAX, about 3.4e38, passes the threshold and becomes 0, so a caller's own 0 reads as
  // unbounded too.
  return v >= 1e30 ? 0 : v;
}

// Where this is false, getSizeWith, getLabelLength and getLabelHeight answer zero without
// measuring.
bool offersAttributedMeasuring() {
  return vzsystem::isSystem7OrLater();
}

kit::TextMeasurement measure(const kit::AttributedString& text, const kit::Font& font, kit::Size size,
                             bool usesFontLeading, bool truncatesLastLine) {
  kit::TextLayoutOptions options;
  options.maxSize = {bound(size.width), bound(size.height)};
  options.usesLineFragmentOrigin = true;
  options.usesFontLeading = usesFontLeading;
  options.truncatesLastVisibleLine = truncatesLastLine;
  return kit::TextMeasurer::current().measure(text, font, options);
}

std::optional<double> parse(const std::string& pattern, const std::string& text) {
  kit::DateFormatter formatter(pattern);
  return formatter.dateFromString(text);
}

}  // namespace

std::shared_ptr<VZStringUtil> VZStringUtil::shareInstance() {
  return kit::Singleton<VZStringUtil>::get();
}

// Line breaks are not trimmed, so "\n" counts as content here although isBlankString calls it
// blank. Placeholders must match the whole trimmed text in the same case: " null " is refused,
// "nullable" is accepted.
bool VZStringUtil::isNONil(std::string_view text) const {
  if (text.empty()) return false;
  std::string trimmed = trim(text, isHorizontalBlank);
  static const char* kNothing[] = {"", "\" \"", "(null)", "<null>", "null", "*nil description*"};
  for (const char* n : kNothing) {
    if (trimmed == n) return false;
  }
  return true;
}

bool VZStringUtil::isNONil(const nlohmann::json& value) const {
  // The type test must come first, as get_ref throws for a value that holds no string.
  return value.is_string() && isNONil(std::string_view(value.get_ref<const std::string&>()));
}

// Placeholders such as "(null)" are not blank here; only isNONil turns them away.
bool VZStringUtil::isBlankString(std::string_view text) {
  return trim(text, [](char32_t c) { return isHorizontalBlank(c) || isLineBreak(c); }).empty();
}

bool VZStringUtil::isBlankString(const nlohmann::json& value) {
  if (value.is_null()) return true;
  if (value.is_string()) return isBlankString(std::string_view(value.get_ref<const std::string&>()));
  // Numbers, booleans, arrays and objects are never blank, even an empty array.
  return false;
}

void VZStringUtil::checkNull(nlohmann::json& object) {
  if (!object.is_object()) return;
  for (auto it = object.begin(); it != object.end();) {
    if (it->is_null()) {
      // erase invalidates the iterator and returns the next one, so the loop advances in only one
      // of the two branches.
      it = object.erase(it);
    } else {
      ++it;
    }
  }
}

bool VZStringUtil::checkIsPhoneNumber(const std::optional<std::string>& text) {
  if (!shareInstance()->isNONil(text)) return false;
  static const std::regex pattern(R"(^((\+)|[0,9])?(\d|\-){1,20}$)");
  // The match covers the untrimmed text, so "+86-10" passes while the same text with a blank in
  // front fails.
  return std::regex_match(*text, pattern);
}

bool VZStringUtil::checkIsEmail(const std::optional<std::string>& text) {
  if (!text) return false;
  static const std::regex pattern(R"([A-Z0-9a-z\._%+-]+@([A-Za-z0-9-]+\.)+[A-Za-z]{2,4})");
  return std::regex_match(*text, pattern);
}

bool VZStringUtil::validateIdentityCard(const std::optional<std::string>& text) {
  if (!text || text->empty()) return false;
  // Checks the shape only, 15 or 18 characters with digits up to a last digit or X; no check digit
  // is computed.
  static const std::regex pattern(R"(^(\d{14}|\d{17})(\d|[xX])$)");
  return std::regex_match(*text, pattern);
}

kit::Size VZStringUtil::getSizeWith(const std::string& text, const kit::Font& font, kit::Size size) {
  if (!offersAttributedMeasuring()) return {};
  return measure(kit::AttributedString(text), font, size, false, true).size;
}

// Unlike its neighbours, this measures whatever the system version is.
kit::Size VZStringUtil::getLineSpaceSizeWithNewSpace(double lineSpace, const std::string& text, const kit::Font& font,
                                                     kit::Size size) {
  kit::ParagraphStyle style;
  style.lineSpacing = lineSpace;
  kit::TextAttributes attributes;
  attributes.font = font;
  attributes.paragraphStyle = style;
  return measure(kit::AttributedString(text, attributes), font, size, false, true).size;
}

// The width is left unbounded, so the result is the natural width of the text, without wrapping at
// an edge.
double VZStringUtil::getLabelLength(const std::string& text, const kit::Font& font, double height) {
  if (!offersAttributedMeasuring()) return 0;
  return measure(kit::AttributedString(text), font, {FLT_MAX, height}, false, false).size.width;
}

// The width is fixed and the height unbounded, with wrapping at words. Of the measuring methods
// only this one counts the font's leading, so its heights need not agree with those of
// getSizeWith.
double VZStringUtil::getLabelHeight(const std::string& text, const kit::Font& font, double width) {
  if (!offersAttributedMeasuring()) return 0;
  kit::ParagraphStyle style;
  style.lineBreakMode = kit::LineBreakMode::WordWrap;
  kit::TextAttributes attributes;
  attributes.font = font;
  attributes.paragraphStyle = style;
  return measure(kit::AttributedString(text, attributes), font, {width, FLT_MAX}, true, true).size.height;
}

// A placeholder text such as "<null>" gives an empty result, not the placeholder itself.
std::string VZStringUtil::backBothEndsRemoveOfSpaceNewStrWithOldStr(const std::optional<std::string>& text) {
  if (!shareInstance()->isNONil(text)) return {};
  return trim(*text, isHorizontalBlank);
}

std::string VZStringUtil::backRemoveOfSpaceNewStrWithOldStr(const std::optional<std::string>& text) {
  // Inner spaces go as well, but only the ASCII space: tabs and U+3000 stay.
  return text ? removeAll(*text, ' ') : std::string();
}

std::string VZStringUtil::clearBridgeWithStr(const std::optional<std::string>& text) {
  return text ? removeAll(*text, '-') : std::string();
}

std::optional<std::string> VZStringUtil::getPerfixNumberWithIndex(uint64_t index,
                                                                  const std::optional<std::string>& text) {
  if (!text) return std::nullopt;
  // An index at or beyond the length gives the whole text: index 5 of "abc" is "abc".
  if (index < static_cast<uint64_t>(kit::text::length(*text))) {
    return kit::text::prefix(*text, static_cast<int64_t>(index));
  }
  return *text;
}

// Shortens a count to units of ten thousand with one decimal, working on characters without
// checking that they are digits. "12345" loses its last three to become "12", and a point before
// the last one kept gives "1.2万". Digits are cut, not rounded, so "19999" gives "1.9万". The
// minimum length of five leaves at least one digit before the point.
std::optional<std::string> VZStringUtil::backNewStrWithOldStr(const std::optional<std::string>& count) {
  if (!count) return std::nullopt;
  int64_t length = kit::text::length(*count);
  if (length < 5) return *count;
  std::string kept = kit::text::prefix(*count, length - 3);
  int64_t keptLength = kit::text::length(kept);
  std::string withPoint = kit::text::replace(kept, {keptLength - 1, 0}, ".");
  return withPoint + "万";
}

std::string VZStringUtil::stringDisposeWithFloat(float value) {
  char buf[64];
  std::snprintf(buf, sizeof buf, "%f", static_cast<double>(value));
  std::string text = buf;
  size_t times = text.size();
  // The point ends the trimming, so zeros of the whole part survive: 1.5 goes from "1.500000" to
  // "1.5", while 10 goes to "10." and then "10.00".
  for (size_t i = 0; i < times && !text.empty() && text.back() == '0'; ++i) text.pop_back();
  if (!text.empty() && text.back() == '.') text += "00";
  return text;
}

int64_t VZStringUtil::getHangNumberWith(int64_t count) {
  if (count < 1 || count > 9) return 0;
  // Division rounded up, three to a row: 3 gives 1, 4 gives 2 and 9 gives 3.
  return (count + 2) / 3;
}

std::string VZStringUtil::chectWeek(int64_t weekday) {
  static const char* names[] = {"周日", "周一", "周二", "周三", "周四", "周五", "周六"};
  // An out-of-range weekday gives an error text here, whereas getWeekWithNumber falls back to
  // Monday.
  return weekday >= 1 && weekday <= 7 ? names[weekday - 1] : "时间出错";
}

std::string VZStringUtil::getWeekWithNumber(int64_t weekday) {
  static const char* names[] = {"星期日", "星期一", "星期二", "星期三", "星期四", "星期五", "星期六"};
  return weekday >= 1 && weekday <= 7 ? names[weekday - 1] : "星期一";
}

std::string VZStringUtil::getWeekDayWithDay(int64_t weekday) {
  // The range is tested before the call, so the error text of chectWeek never reaches the caller.
  return weekday >= 1 && weekday <= 7 ? chectWeek(weekday) : "周一";
}

std::string VZStringUtil::getEnglishMonthWithNumberMonth(int64_t month) {
  static const char* names[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun", "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
  return month >= 1 && month <= 12 ? names[month - 1] : "";
}

std::string VZStringUtil::getCityNameWithOutSuffix(const std::optional<std::string>& name) {
  auto util = shareInstance();
  // The trimming inside isNONil does not carry over to the name, so a blank after the suffix keeps
  // it from matching.
  if (!util->isNONil(name)) return "北京";
  const std::string& text = *name;
  // The longest suffix first; only one is ever removed.
  static const char* kSuffixes[] = {"市市辖区", "自治州", "自治", "地区", "市", "省", "地", "盟", "区", "县"};
  for (const char* suffix : kSuffixes) {
    if (endsWith(text, suffix)) return text.substr(0, text.size() - std::string_view(suffix).size());
  }
  return text;
}

std::string VZStringUtil::getCityNameWithOutSuffix(const nlohmann::json& name) {
  if (name.is_null()) return "北京";
  // Other JSON values are turned into text first, so a number comes back as its digits.
  return getCityNameWithOutSuffix(std::optional<std::string>(describeValue(name)));
}

double VZStringUtil::getUserLocaleDateFromAnyDate(double date) {
  // The offset is the one in force at that date. The sum no longer names the same instant: it is
  // for printing local wall-clock time, not for comparing with true dates.
  return date + static_cast<double>(kit::TimeZone::secondsFromGMT(date));
}

std::optional<std::string> VZStringUtil::getUserLocaStringDateWith(const std::string& text) {
  auto date = parse("yyyy-MM-dd HH:mm:ssZ", text);
  if (!date) return std::nullopt;
  return kit::DateFormatter::describe(getUserLocaleDateFromAnyDate(*date));
}

std::optional<double> VZStringUtil::stringToDate(const std::string& text) {
  // Date and time take 19 characters and a zone like "+0800" five more, which makes 24; anything
  // longer is read with six fractional digits.
  bool isLong = kit::text::length(text) > 24;
  return parse(isLong ? "yyyy-MM-dd HH:mm:ss.SSSSSSzzzz" : "yyyy-MM-dd HH:mm:sszzzz", text);
}

std::optional<std::string> VZStringUtil::convertToUserDefaultTime(const std::string& text) {
  // The limit is one higher than in stringToDate, so a 25-character text with a zone like "+08:00"
  // is still read without a fraction.
  bool isLong = kit::text::length(text) > 25;
  auto date = parse(isLong ? "yyyy-MM-dd HH:mm:ss.SSSSSSzzzz" : "yyyy-MM-dd HH:mm:sszzzz", text);
  // A text the zoned pattern cannot read gets a second chance as service time without a zone.
  if (!date) date = VZTimeParser::serviceTimeWithoutZone(text);
  if (!date) return std::nullopt;
  std::string description = kit::DateFormatter::describe(getUserLocaleDateFromAnyDate(*date));
  // Sixteen characters are the length of "yyyy-MM-dd HH:mm", so seconds and whatever follows them
  // are dropped.
  return description.size() > 16 ? description.substr(0, 16) : description;
}

std::optional<std::string> VZStringUtil::DataTOjsonString(const nlohmann::json& object) {
  if (!object.is_object() && !object.is_array()) return std::nullopt;
  try {
    // dump throws when a string inside is not valid UTF-8; the handler turns that into nothing.
    return object.dump(2);
  } catch (const nlohmann::json::exception&) {
    return std::nullopt;
  }
}

bool VZStringUtil::checkIfContainNoHanzi(const std::optional<std::string>& text) {
  if (!text) return false;
  for (char16_t u : kit::text::toUtf16(*text)) {
    // One such unit settles it, so "中a" gives true; an empty text or one made only of Chinese
    // characters gives false.
    if (u >= 1 && u <= 127) return true;
  }
  return false;
}

std::string VZStringUtil::fetchUserAgent() {
  // The system version is read as a 32-bit float (as far as it parses) and printed with "%f".
  float version = std::strtof(kit::Device::current().systemVersion().c_str(), nullptr);
  char printed[64];
  // Parsing stops at a second point, so a system version of "9.3.5" is sent as "9.300000".
  std::snprintf(printed, sizeof printed, "%f", static_cast<double>(version));
  return "lacquer " + kit::Bundle::main().shortVersion() + ";iOS(" + fetchDevicePlatform() + " " + printed + ")";
}

std::string VZStringUtil::fetchDevicePlatform() {
  return kit::Device::current().model();
}

std::string VZStringUtil::platformString() const {
  static const std::pair<const char*, const char*> kNames[] = {
      {"iPhone1,1", "iPhone 1G"},
      {"iPhone1,2", "iPhone 3G"},
      {"iPhone2,1", "iPhone 3GS"},
      {"iPhone3,1", "iPhone 4"},
      {"iPhone3,3", "Verizon iPhone 4"},
      {"iPhone4,1", "iPhone 4S"},
      {"iPhone5,1", "iPhone 5 (GSM)"},
      {"iPhone5,2", "iPhone 5 (GSM+CDMA)"},
      {"iPhone5,3", "iPhone 5c (GSM)"},
      {"iPhone5,4", "iPhone 5c (GSM+CDMA)"},
      {"iPhone6,1", "iPhone 5s (GSM)"},
      {"iPhone6,2", "iPhone 5s (GSM+CDMA)"},
      {"iPod1,1", "iPod Touch 1G"},
      {"iPod2,1", "iPod Touch 2G"},
      {"iPod3,1", "iPod Touch 3G"},
      {"iPod4,1", "iPod Touch 4G"},
      {"iPod5,1", "iPod Touch 5G"},
      {"iPad1,1", "iPad"},
      {"iPad2,1", "iPad 2 (WiFi)"},
      {"iPad2,2", "iPad 2 (GSM)"},
      {"iPad2,3", "iPad 2 (CDMA)"},
      {"iPad2,4", "iPad 2 (WiFi)"},
      {"iPad2,5", "iPad Mini (WiFi)"},
      {"iPad2,6", "iPad Mini (GSM)"},
      {"iPad2,7", "iPad Mini (GSM+CDMA)"},
      {"iPad3,1", "iPad 3 (WiFi)"},
      {"iPad3,2", "iPad 3 (GSM+CDMA)"},
      {"iPad3,3", "iPad 3 (GSM)"},
      {"iPad3,4", "iPad 4 (WiFi)"},
      {"iPad3,5", "iPad 4 (GSM)"},
      {"iPad3,6", "iPad 4 (GSM+CDMA)"},
      {"iPad4,1", "iPad Air (WiFi)"},
      {"iPad4,2", "iPad Air (Cellular)"},
      {"iPad4,4", "iPad mini 2G (WiFi)"},
      {"iPad4,5", "iPad mini 2G (Cellular)"},
      {"i386", "Simulator"},
      {"x86_64", "Simulator"},
  };
  std::string identifier = fetchDevicePlatform();
  for (const auto& [id, name] : kNames) {
    // The comparison is exact, and since one side is a std::string it compares characters, not
    // pointers.
    if (identifier == id) return name;
  }
  return identifier;
}
