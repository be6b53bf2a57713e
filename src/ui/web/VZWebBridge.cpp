/*
 * Reads action links sent by web pages, writes answers back as script text and decides which pages
 * count as own. No web view is touched here: the functions work on the values passed in, plus the
 * settings and the session for the host and cookie rules. A link's payload passes through
 * payloadText, percentDecode and dictionaryWithJsonString, after which textValue reads single
 * fields; a failed step yields an empty optional or a null pointer. An answer goes the other way,
 * from replyText to replyScript.
 */
#include "ui/web/VZWebBridge.h"

#include <algorithm>
#include <cctype>
#include <nlohmann/json.hpp>

#include "foundation/values/VZHex.h"
#include "kit/core/Json.h"
#include "kit/core/Log.h"
#include "kit/stores/Settings.h"
#include "kit/text/Text.h"
#include "kit/web/URLRequest.h"
#include "lq/Convert.h"
#include "service/session/GlobalDataModel.h"

namespace {

std::string lower(std::string_view s) {
  std::string out(s);
  // The cast to unsigned char is needed because tolower is undefined for negative char values,
  // which bytes of non-ASCII text can be.
  for (auto& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return out;
}

// Each component becomes the number its leading digits spell, or 0 when it has none: "10.3b1.x"
// gives 10, 3, 0. An empty version still runs the loop once and gives a single 0, so the result is
// never empty.
std::vector<long> versionParts(const std::string& version) {
  std::vector<long> parts;
  size_t i = 0;
  while (i <= version.size()) {
    size_t dot = version.find('.', i);
    std::string component = version.substr(i, dot == std::string::npos ? std::string::npos : dot - i);
    long value = 0;
    for (char c : component) {
      if (!std::isdigit(static_cast<unsigned char>(c))) break;
      value = value * 10 + (c - '0');
      // Ends a long run of digits while the value is still at most 10000009, so the multiplication
      // cannot overflow a long.
      if (value > 1'000'000) break;
    }
    parts.push_back(value);
    if (dot == std::string::npos) break;
    i = dot + 1;
  }
  return parts;
}

bool identifierStart(char c) {
  return std::isalpha(static_cast<unsigned char>(c)) || c == '_' || c == '$';
}

bool identifierPart(char c) {
  return identifierStart(c) || std::isdigit(static_cast<unsigned char>(c));
}

bool isLoopbackHost(const std::string& host) {
  const std::string h = lower(host);
  return h == "localhost" || h == "127.0.0.1" || h == "::1" || h == "[::1]";
}

}  // namespace

const std::vector<std::string>& VZWebBridge::actionNames() {
  static const std::vector<std::string> names{
      "js-reload",           "js-geolocation",     "js-openmap",           "js-closewebview",
      "js-camera",           "js-camera-cut",      "js-jumptostore",       "js-jumptoquickphoto",
      "js-jumptopostdetail", "js-jumptoevalution", "js-connectservice",    "js-pay",
      "js-consumesecret",    "js-sharegoods",      "js-jumptogoodsdetail", "js-jumptocouponsdetail",
      "js-jumptorecharge",   "js-success",         "js-trynail",           "js-mallshare",
  };
  return names;
}

bool VZWebBridge::isAction(std::string_view scheme) {
  const auto& names = actionNames();
  return std::find(names.begin(), names.end(), lower(scheme)) != names.end();
}

bool VZWebBridge::carriesPayload(std::string_view action) {
  // The name is compared as it stands, so the action must already be in lower case; isAction
  // lowers its argument itself, this method and needsOwnHost do not.
  return action != "js-success" && action != "js-trynail";
}

bool VZWebBridge::needsOwnHost(std::string_view action) {
  static const std::vector<std::string_view> personal{
      "js-pay",
      "js-geolocation",
      "js-camera",
      "js-camera-cut",
      "js-connectservice",
      "js-jumptorecharge",
      "js-jumptoevalution",
  };
  return std::find(personal.begin(), personal.end(), action) != personal.end();
}

bool VZWebBridge::cutsAtLastEquals(const std::string& systemVersion) {
  auto parts = versionParts(systemVersion);
  // Pads short versions with zeros, since a lexicographic comparison would rank 10 below 10.0.0.
  // "10" becomes 10, 0, 0 and passes, while "9.3.5" fails on its first part.
  parts.resize(std::max<size_t>(parts.size(), 3), 0);
  const std::vector<long> ten{10, 0, 0};
  return !std::lexicographical_compare(parts.begin(), parts.end(), ten.begin(), ten.end());
}

std::optional<std::string> VZWebBridge::payloadText(const std::string& url, const std::string& action,
                                                    const std::string& systemVersion) {
  if (cutsAtLastEquals(systemVersion)) {
    // The last "=" decides, so a raw "=" inside the payload would cut it short. One written as %3D
    // survives, because the text is still encoded at this point.
    auto equals = url.rfind('=');
    if (equals == std::string::npos) return std::nullopt;
    return url.substr(equals + 1);
  }
  const int64_t prefix = kit::text::length(action + "://");
  if (kit::text::length(url) < prefix) return std::nullopt;
  return kit::text::suffixFrom(url, prefix);
}

std::optional<std::string> VZWebBridge::percentDecode(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] != '%') {
      out.push_back(text[i]);
      continue;
    }
    // Both digits must lie within the text: "%4" ends here with nothing, while "%41" gives 4 * 16
    // + 1 = 65, the letter A. A "+" is copied unchanged, not turned into a space.
    if (i + 2 >= text.size()) return std::nullopt;
    int high = vzhex::digit(text[i + 1]), low = vzhex::digit(text[i + 2]);
    if (high < 0 || low < 0) return std::nullopt;
    out.push_back(static_cast<char>(high * 16 + low));
    i += 2;
  }
  // Checked once on the finished bytes, because a character outside ASCII arrives as several
  // escapes that are not valid UTF-8 one by one.
  if (!kit::text::isValidUtf8(out)) return std::nullopt;
  return out;
}

std::shared_ptr<nlohmann::json> VZWebBridge::dictionaryWithJsonString(const std::optional<std::string>& text) {
  if (!text) return nullptr;
  std::string error;
  auto value = std::make_shared<nlohmann::json>(kit::parseJsonLimited(*text, kit::limits::kJsonDepth, &error));
  // A parse failure arrives as a discarded value with the reason in error, so it has to be tested
  // before the value is used.
  if (value->is_discarded()) {
    kit::logWarning("json解析失败：" + error);
    return nullptr;
  }
  if (!value->is_object()) {
    kit::logWarning("json解析失败：the payload is no JSON object");
    return nullptr;
  }
  return value;
}

std::string VZWebBridge::dictionaryToJson(const nlohmann::json& value) {
  // Indent -1 keeps the text on one line. The replace handler writes U+FFFD for invalid UTF-8,
  // where the library's default handler would throw.
  return value.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

std::optional<std::string> VZWebBridge::textValue(const nlohmann::json* payload, const char* key) {
  if (!payload || !payload->is_object()) return std::nullopt;
  auto it = payload->find(key);
  if (it == payload->end() || it->is_null()) return std::nullopt;
  return lq::convert::describe(*it);
}

std::string VZWebBridge::replyText(int64_t code, const nlohmann::json* content) {
  nlohmann::json reply = nlohmann::json::object();
  // The code is sent as text, not as a number. Code 1 with content 5 gives
  // {"code":"1","content":5}; content passed with another code is left out.
  reply["code"] = std::to_string(code);
  if (code == 1 && content && !content->is_null()) reply["content"] = *content;
  return dictionaryToJson(reply);
}

std::string VZWebBridge::jsStringLiteral(std::string_view text) {
  std::string literal =
      nlohmann::json(std::string(text)).dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
  // U+2028 and U+2029 end a line inside older scripts' string literals.
  std::string out;
  out.reserve(literal.size());
  for (size_t i = 0; i < literal.size(); ++i) {
    // Both separators take three bytes in UTF-8, E2 80 A8 and E2 80 A9, and dump leaves them raw
    // because its ASCII option is false. The length test keeps the look-ahead inside the literal.
    if (static_cast<unsigned char>(literal[i]) == 0xE2 && i + 2 < literal.size() &&
        static_cast<unsigned char>(literal[i + 1]) == 0x80 &&
        (static_cast<unsigned char>(literal[i + 2]) == 0xA8 || static_cast<unsigned char>(literal[i + 2]) == 0xA9)) {
      out += static_cast<unsigned char>(literal[i + 2]) == 0xA8 ? "\\u2028" : "\\u2029";
      i += 2;
    } else {
      out.push_back(literal[i]);
    }
  }
  return out;
}

std::string VZWebBridge::replyScript(const std::string& function, const std::string& replyText) {
  // The reply is already JSON text and is quoted once more, so its quotes and line breaks cannot
  // end the argument. The function name is inserted as it is, so it needs to have passed
  // isFunctionName.
  return function + "(" + jsStringLiteral(replyText) + ")";
}

std::string VZWebBridge::startScript(const std::string& function) {
  return function + "()";
}

bool VZWebBridge::isFunctionName(std::string_view name) {
  if (name.empty()) return false;
  // True at the beginning and after each dot, where an identifier has to start. "app.done" passes,
  // "a..b" fails at the second dot, and "a." fails at the final return.
  bool atStart = true;
  for (char c : name) {
    if (atStart) {
      if (!identifierStart(c)) return false;
      atStart = false;
    } else if (c == '.') {
      atStart = true;
    } else if (!identifierPart(c)) {
      return false;
    }
  }
  return !atStart;
}

std::string VZWebBridge::storageScript(const std::string& key, const std::optional<std::string>& value) {
  // Only a missing value removes the key; an empty string is stored as an empty string.
  if (!value) return "localStorage.removeItem(" + jsStringLiteral(key) + ")";
  return "localStorage.setItem(" + jsStringLiteral(key) + ", " + jsStringLiteral(*value) + ")";
}

std::vector<std::string> VZWebBridge::ownHosts() {
  std::vector<std::string> hosts;
  auto value = kit::Settings::shared().value("own_hosts");
  // A setting that is not a list leaves no own hosts, so isOwnHost then answers false for any
  // host.
  if (!value.is_array()) return hosts;
  for (const auto& entry : value)
    if (entry.is_string() && !entry.get<std::string>().empty()) hosts.push_back(lower(entry.get<std::string>()));
  return hosts;
}

bool VZWebBridge::isOwnHost(const std::string& host) {
  if (host.empty()) return false;
  const std::string h = lower(host);
  for (const auto& own : ownHosts()) {
    if (h == own) return true;
    // The character before the matching end must be a dot: with the own host "b.c", "a.b.c"
    // matches and "ab.c" does not. The strict size test keeps that index in range.
    if (h.size() > own.size() && h.compare(h.size() - own.size(), own.size(), own) == 0 &&
        h[h.size() - own.size() - 1] == '.')
      return true;
  }
  return false;
}

bool VZWebBridge::isOwnHostURL(const std::string& url) {
  const std::string scheme = kit::urlScheme(url);
  // A plain-http page can be injected on the way: only https pages are own pages, except on a
  // loopback host (the development service).
  if (scheme != "https" && !(scheme == "http" && isLoopbackHost(kit::urlHost(url)))) return false;
  // Page engines read a backslash in a web address as a slash, so the host would end before
  // it: such an address is never taken for an own page.
  const size_t authorityEnd = url.find_first_of("/?#", scheme.size() + 3);
  // The search for the authority's end starts after "://", at index 8 for https. Without a
  // delimiter the end is npos and the whole address is examined.
  if (url.substr(0, authorityEnd).find('\\') != std::string::npos) return false;
  return isOwnHost(kit::urlHost(url));
}

std::string VZWebBridge::cookieForPage(const std::string& url) {
  const auto& session = GlobalDataModel::sharedInstance()->userSession();
  if (!session || session->empty() || !isOwnHostURL(url)) return {};
  return "sessionid=" + *session;
}
