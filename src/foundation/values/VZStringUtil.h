#pragma once

#include <cstdint>
#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <optional>
#include <string>
#include <string_view>

#include "kit/core/Geometry.h"
#include "kit/core/Make.h"
#include "kit/text/Font.h"

// The text toolbox every layer calls: presence tests, validators, measuring, cleaning, counts,
// weekday and month names, city names, server dates, JSON text and the User-Agent.
// Lengths and indices count UTF-16 code units. Dates are seconds since 1970 UTC.
class VZStringUtil : public kit::Object {
 public:
  static std::shared_ptr<VZStringUtil> shareInstance();

  // True for a text with real content: not empty and, trimmed of horizontal blanks, none of
  // "", "\" \"", "(null)", "<null>", "null", "*nil description*". Anything that is not a text
  // (nothing, a JSON null, a number, a dictionary) gives false.
  bool isNONil(std::string_view text) const;
  bool isNONil(const std::string& text) const { return isNONil(std::string_view(text)); }
  bool isNONil(const char* text) const { return text != nullptr && isNONil(std::string_view(text)); }
  bool isNONil(std::nullptr_t) const { return false; }
  bool isNONil(const std::optional<std::string>& text) const { return text && isNONil(*text); }
  bool isNONil(const nlohmann::json& value) const;

  // True for nothing, a JSON null or a text of only blanks and line breaks.
  static bool isBlankString(std::string_view text);
  static bool isBlankString(const std::string& text) { return isBlankString(std::string_view(text)); }
  static bool isBlankString(const char* text) { return text == nullptr || isBlankString(std::string_view(text)); }
  static bool isBlankString(std::nullptr_t) { return true; }
  static bool isBlankString(const std::optional<std::string>& text) { return !text || isBlankString(*text); }
  static bool isBlankString(const nlohmann::json& value);

  // Removes the JSON nulls among the object's own members (one level), so that they read as unset.
  static void checkNull(nlohmann::json& object);

  static bool checkIsPhoneNumber(const std::optional<std::string>& text);
  static bool checkIsEmail(const std::optional<std::string>& text);
  static bool validateIdentityCard(const std::optional<std::string>& text);

  // Text measuring through the platform's text measurer, unrounded.
  static kit::Size getSizeWith(const std::string& text, const kit::Font& font, kit::Size size);
  static kit::Size getLineSpaceSizeWithNewSpace(double lineSpace, const std::string& text, const kit::Font& font,
                                                kit::Size size);
  static double getLabelLength(const std::string& text, const kit::Font& font, double height);
  static double getLabelHeight(const std::string& text, const kit::Font& font, double width);

  // Cleaning.
  static std::string backBothEndsRemoveOfSpaceNewStrWithOldStr(const std::optional<std::string>& text);
  static std::string backRemoveOfSpaceNewStrWithOldStr(const std::optional<std::string>& text);
  static std::string clearBridgeWithStr(const std::optional<std::string>& text);
  static std::optional<std::string> getPerfixNumberWithIndex(uint64_t index, const std::optional<std::string>& text);

  // Numbers.
  static std::optional<std::string> backNewStrWithOldStr(const std::optional<std::string>& count);
  static std::string stringDisposeWithFloat(float value);
  static int64_t getHangNumberWith(int64_t count);

  // Weekday (1 Sunday ... 7 Saturday) and month names.
  static std::string chectWeek(int64_t weekday);
  static std::string getWeekWithNumber(int64_t weekday);
  static std::string getWeekDayWithDay(int64_t weekday);
  static std::string getEnglishMonthWithNumberMonth(int64_t month);

  // A place name without its administrative suffix; "北京" when there is no name.
  static std::string getCityNameWithOutSuffix(const std::optional<std::string>& name);
  static std::string getCityNameWithOutSuffix(const nlohmann::json& name);
  static std::string getCityNameWithOutSuffix(const std::string& name) {
    return getCityNameWithOutSuffix(std::optional<std::string>(name));
  }
  static std::string getCityNameWithOutSuffix(const char* name) {
    return getCityNameWithOutSuffix(name ? std::optional<std::string>(name) : std::nullopt);
  }

  // Server dates (UTC wall-clock texts).
  static double getUserLocaleDateFromAnyDate(double date);
  static std::optional<std::string> getUserLocaStringDateWith(const std::string& text);
  static std::optional<double> stringToDate(const std::string& text);
  static std::optional<std::string> convertToUserDefaultTime(const std::string& text);

  // Pretty-printed JSON text of a dictionary or an array; nothing for any other value.
  static std::optional<std::string> DataTOjsonString(const nlohmann::json& object);

  // True when the text holds at least one ASCII character (a UTF-16 unit from 1 to 127).
  static bool checkIfContainNoHanzi(const std::optional<std::string>& text);

  // The User-Agent of every request and image download:
  // "lacquer <short version>;iOS(<model identifier> <system version as %f>)".
  static std::string fetchUserAgent();
  // The hardware model identifier, such as "iPhone5,2".
  static std::string fetchDevicePlatform();
  // A readable model name for the identifier; an unknown identifier comes back as it is.
  std::string platformString() const;
};
