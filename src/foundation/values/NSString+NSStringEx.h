#pragma once

#include <cstdint>
#include <nlohmann/json_fwd.hpp>
#include <optional>
#include <string>
#include <string_view>

// Text operations any part of the program applies to a text (the receiver is the first argument):
// URL escaping, the MD5 digest, the emoji test, query texts from dictionaries, the emoticon
// table, the integer test and the display width.

// Text encodings for escaping.
enum class StringEncoding { UTF8, ASCII };

// MD5 of the text's UTF-8 bytes (up to the first zero byte), 32 lower-case hexadecimal digits.
std::string md5(std::string_view text);

// Escapes every character not legal in a URL, then ";/?:@&=+$,!'()*-~_" as well; only letters,
// digits, "." and "#[]" come through. Nothing when the text has no form in the encoding.
std::optional<std::string> urlEncode(std::string_view text, StringEncoding encoding = StringEncoding::UTF8);
// The inverse of urlEncode; nothing when the escaped bytes are no text in the encoding.
std::optional<std::string> urlDecode(std::string_view text, StringEncoding encoding = StringEncoding::UTF8);

// True when any user-perceived character of the text is an emoji.
bool hasEmoji(std::string_view text);

// "key=value" pairs in the dictionary's key order joined by the separator; nothing for an empty
// dictionary or a value that is not one.
std::optional<std::string> componentsJoinedByDictionary(const nlohmann::json& dictionary, char seperator);
// "key=value" pairs joined by "&", values escaped when asked (keys never); "" for an empty
// dictionary, nothing for a value that is not a dictionary.
std::optional<std::string> queryStringFromQueryDictionary(const nlohmann::json& dictionary, bool withURLEncode);

// The emoticon table: "emotion0" ... "emotion29" to "[哈哈]" ... "[单身]". The receiver is ignored.
nlohmann::json emotionMapStr(std::string_view text = {});

// True when the text is one decimal integer, blanks around it allowed.
bool isPureInt(std::string_view text);
// Display width: the non-zero bytes of the text's UTF-16 form (ASCII 1, most CJK 2).
uint64_t convertToInt(std::string_view text);
// The longest leading part of the text whose display width is at most the width.
std::string cutByConvertInt(std::string_view text, uint64_t width);

// A value printed as text the way "%@" prints it: texts as they are, numbers in decimal, a JSON
// null as "<null>".
std::string describeValue(const nlohmann::json& value);
