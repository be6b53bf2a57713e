/*
 * Hashes text, escapes and unescapes it for URLs, joins dictionaries into key=value text, looks
 * for emoji, and measures or cuts text by its count of non-zero UTF-16 bytes. urlEncode and
 * urlDecode share one escape table and have to stay mirror images of each other.
 * queryStringFromQueryDictionary builds on describeValue and urlEncode, hasEmoji splits text into
 * clusters and hands them to isEmojiSequence, and cutByConvertInt shortens text until convertToInt
 * fits.
 */
#include "foundation/values/NSString+NSStringEx.h"

#include <openssl/evp.h>

#include <array>
#include <nlohmann/json.hpp>
#include <utility>

#include "foundation/values/NSString+Password.h"
#include "foundation/values/VZHex.h"
#include "kit/text/Text.h"

namespace {

std::string hexDigest(std::string_view bytes, const EVP_MD* md) {
  unsigned char digest[EVP_MAX_MD_SIZE];
  unsigned int len = 0;
  EVP_Digest(bytes.data(), bytes.size(), digest, &len, md, nullptr);
  static const char* digits = "0123456789abcdef";
  std::string out;
  out.reserve(len * 2);
  for (unsigned int i = 0; i < len; ++i) {
    out.push_back(digits[digest[i] >> 4]);
    out.push_back(digits[digest[i] & 0xF]);
  }
  return out;
}

// The characters the platform's legacy escaping leaves alone are the ASCII graphic characters
// except these.
bool legalInURL(unsigned char c) {
  // Bytes of multi-byte UTF-8 characters fall out here too, so each such byte gets its own %XX.
  if (c <= 0x20 || c >= 0x7F) return false;
  switch (c) {
    case '"':
    case '%':
    case '<':
    case '>':
    case '\\':
    case '^':
    case '`':
    case '{':
    case '}':
    case '|':
      return false;
    default:
      return true;
  }
}

// The characters escaped on top of the legacy escaping, in the order they are replaced.
constexpr std::array<std::pair<char, const char*>, 18> kForcedEscapes{{
    {';', "%3B"},
    {'/', "%2F"},
    {'?', "%3F"},
    {':', "%3A"},
    {'@', "%40"},
    {'&', "%26"},
    {'=', "%3D"},
    {'+', "%2B"},
    {'$', "%24"},
    {',', "%2C"},
    {'!', "%21"},
    {'\'', "%27"},
    {'(', "%28"},
    {')', "%29"},
    {'*', "%2A"},
    {'-', "%2D"},
    {'~', "%7E"},
    {'_', "%5F"},
}};

void replaceAll(std::string& s, std::string_view what, std::string_view with) {
  size_t pos = 0;
  while ((pos = s.find(what, pos)) != std::string::npos) {
    s.replace(pos, what.size(), with);
    // Going on behind the inserted text keeps it from being searched again.
    pos += with.size();
  }
}

bool representable(std::string_view text, StringEncoding encoding) {
  if (!kit::text::isValidUtf8(text)) return false;
  if (encoding == StringEncoding::ASCII) {
    for (unsigned char c : text) {
      if (c > 127) return false;
    }
  }
  return true;
}

// Code points that extend the character before them into one user-perceived character.
bool extendsCharacter(char32_t c) {
  return (c >= 0x0300 && c <= 0x036F) || (c >= 0x1AB0 && c <= 0x1AFF) || (c >= 0x1DC0 && c <= 0x1DFF) ||
         (c >= 0x20D0 && c <= 0x20FF) || (c >= 0xFE00 && c <= 0xFE0F) || (c >= 0xFE20 && c <= 0xFE2F) ||
         (c >= 0x1F3FB && c <= 0x1F3FF) || (c >= 0xE0020 && c <= 0xE007F) || c == 0x200D;
}

bool isEmojiSequence(std::u16string_view seq) {
  if (seq.empty()) return false;
  char16_t u = seq[0];
  if (u >= 0xD800 && u <= 0xDBFF) {
    if (seq.size() < 2) return false;
    char16_t v = seq[1];
    if (v < 0xDC00 || v > 0xDFFF) return false;
    // U+1F600 arrives as D83D DE00: 0x10000 + (0x3D << 10) + 0x200 gives 0x1F600.
    char32_t cp = 0x10000 + ((char32_t(u) - 0xD800) << 10) + (char32_t(v) - 0xDC00);
    return cp >= 0x1D000 && cp <= 0x1F77F;
  }
  if (u == 0x00A9 || u == 0x00AE || u == 0x2002 || u == 0x2003 || u == 0x2005 || u == 0x203C || u == 0x2049 ||
      (u >= 0x2100 && u <= 0x27FF) || u == 0x2934 || u == 0x2935 || (u >= 0x2B05 && u <= 0x2B07) || u == 0x2B1B ||
      u == 0x2B1C || u == 0x2B50 || u == 0x2B55 || u == 0x3030 || u == 0x303D || u == 0x3297 || u == 0x3299) {
    return true;
  }
  // A digit or '#' is ordinary text unless the keycap mark U+20E3 comes directly after it.
  if (u == '#' || (u >= '0' && u <= '9')) return seq.size() >= 2 && seq[1] == 0x20E3;
  return false;
}

}  // namespace

std::string md5(std::string_view text) {
  // Hashing stops before the first zero byte, where a C string would end; sha1 takes the whole
  // text.
  size_t zero = text.find('\0');
  if (zero != std::string_view::npos) text = text.substr(0, zero);
  return hexDigest(text, EVP_md5());
}

std::string sha1(std::string_view text) {
  return hexDigest(text, EVP_sha1());
}

std::optional<std::string> urlEncode(std::string_view text, StringEncoding encoding) {
  if (!representable(text, encoding)) return std::nullopt;
  static const char* digits = "0123456789ABCDEF";
  std::string out;
  out.reserve(text.size() * 3);
  for (unsigned char c : text) {
    if (legalInURL(c)) {
      out.push_back(static_cast<char>(c));
    } else {
      out.push_back('%');
      out.push_back(digits[c >> 4]);
      out.push_back(digits[c & 0xF]);
    }
  }
  // '%' is not in the table, so the escapes already written survive this second pass: "a/b c"
  // becomes "a/b%20c" and then "a%2Fb%20c".
  for (const auto& [c, escape] : kForcedEscapes) replaceAll(out, std::string_view(&c, 1), escape);
  return out;
}

std::optional<std::string> urlDecode(std::string_view text, StringEncoding encoding) {
  std::string s(text);
  // Undoes the table's escapes as they are spelled there; the loop below takes the remaining ones.
  // A '%' without two hex digits after it stays as it is, and '+' is not turned into a blank.
  for (const auto& [c, escape] : kForcedEscapes) replaceAll(s, escape, std::string_view(&c, 1));
  std::string out;
  out.reserve(s.size());
  for (size_t i = 0; i < s.size(); ++i) {
    if (s[i] == '%' && i + 2 < s.size() && vzhex::digit(s[i + 1]) >= 0 && vzhex::digit(s[i + 2]) >= 0) {
      out.push_back(static_cast<char>(vzhex::digit(s[i + 1]) * 16 + vzhex::digit(s[i + 2])));
      i += 2;
    } else {
      out.push_back(s[i]);
    }
  }
  // Checked last because the escapes may decode to bytes that are not valid UTF-8, as "%FF" does.
  if (!representable(out, encoding)) return std::nullopt;
  return out;
}

bool hasEmoji(std::string_view text) {
  std::u32string cps = kit::text::toUtf32(text);
  size_t i = 0;
  while (i < cps.size()) {
    size_t end = i + 1;
    while (end < cps.size()) {
      // A zero-width joiner binds whatever follows it, so a joined group stays one cluster and is
      // judged by its beginning.
      if (cps[end - 1] == 0x200D || extendsCharacter(cps[end])) {
        ++end;
      } else {
        break;
      }
    }
    std::u16string seq = kit::text::toUtf16(kit::text::fromUtf32(std::u32string_view(cps).substr(i, end - i)));
    if (isEmojiSequence(seq)) return true;
    i = end;
  }
  return false;
}

std::string describeValue(const nlohmann::json& value) {
  switch (value.type()) {
    case nlohmann::json::value_t::string:
      return value.get_ref<const std::string&>();
    case nlohmann::json::value_t::null:
      return "<null>";
    case nlohmann::json::value_t::boolean:
      return value.get<bool>() ? "1" : "0";
    default:
      // Numbers, arrays and objects become compact JSON. The replace handler matters because the
      // default one throws on invalid UTF-8.
      return value.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
  }
}

std::optional<std::string> componentsJoinedByDictionary(const nlohmann::json& dictionary, char seperator) {
  if (!dictionary.is_object() || dictionary.empty()) return std::nullopt;
  std::string out;
  for (const auto& [key, value] : dictionary.items()) {
    out.push_back(seperator);
    out += key;
    out.push_back('=');
    out += describeValue(value);
  }
  // Drops the separator written before the first pair. substr(1) would throw on an empty string,
  // which the check for an empty dictionary rules out.
  return out.substr(1);
}

std::optional<std::string> queryStringFromQueryDictionary(const nlohmann::json& dictionary, bool withURLEncode) {
  if (!dictionary.is_object()) return std::nullopt;
  std::string out;
  for (const auto& [key, value] : dictionary.items()) {
    std::string text = describeValue(value);
    // Text that cannot be encoded goes in as "(null)" instead of failing the whole query.
    if (withURLEncode) text = urlEncode(text).value_or("(null)");
    out += "&" + key + "=" + text;
  }
  if (!out.empty()) out.erase(0, 1);
  return out;
}

nlohmann::json emotionMapStr(std::string_view) {
  static const char* kTexts[30] = {
      "[哈哈]", "[可怜]", "[偷笑]",     "[问号]", "[可爱]",   "[开心]", "[抓狂]", "[流泪]", "[汗]",   "[臭美]",
      "[爽]",   "[钱包]", "[生日快乐]", "[喜欢]", "[吃惊2]",  "[得瑟]", "[酷]",   "[思考]", "[衰]",   "[划算]",
      "[相机]", "[嘻嘻]", "[显摆]",     "[调皮]", "[挖鼻屎]", "[怒]",   "[委屈]", "[调戏]", "[红包]", "[单身]",
  };
  nlohmann::json map = nlohmann::json::object();
  // The position in the table makes the key, so reordering the texts would change what each key
  // gives: "[可怜]" is emotion1.
  for (int i = 0; i < 30; ++i) map["emotion" + std::to_string(i)] = kTexts[i];
  return map;
}

// Blanks around one optionally signed run of digits are accepted: " -12 " passes, "+" and "1 2" do
// not. The value's range is not checked.
bool isPureInt(std::string_view text) {
  auto isSpace = [](char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f'; };
  size_t i = 0;
  while (i < text.size() && isSpace(text[i])) ++i;
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) ++i;
  size_t digits = i;
  while (i < text.size() && text[i] >= '0' && text[i] <= '9') ++i;
  if (i == digits) return false;
  while (i < text.size() && isSpace(text[i])) ++i;
  return i == text.size();
}

uint64_t convertToInt(std::string_view text) {
  uint64_t width = 0;
  for (char16_t u : kit::text::toUtf16(text)) {
    // A unit adds one for each of its two bytes that is not zero: 'a' (0061) counts 1, '中' (4E2D)
    // counts 2 and '一' (4E00) counts 1.
    width += (u & 0xFF) != 0;
    width += (u >> 8) != 0;
  }
  return width;
}

std::string cutByConvertInt(std::string_view text, uint64_t width) {
  int64_t length = kit::text::length(text);
  int64_t start = width < static_cast<uint64_t>(length) ? static_cast<int64_t>(width) : length;
  std::string candidate = kit::text::prefix(text, start);
  // For "中文a" and width 3 the candidate starts as all three characters, which count 5; dropping
  // from the end gives 4, then 2, and "中" is returned.
  while (!candidate.empty() && convertToInt(candidate) > width) {
    candidate = kit::text::prefix(text, kit::text::length(candidate) - 1);
  }
  return candidate;
}
