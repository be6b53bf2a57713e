#pragma once

#include <cstdint>
#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// The rules of the bridge between the service's web pages and the application: which links are
// actions, where an action link carries its payload and how it is read, how answers are written
// into the page, and which pages may ask for what. The web page container applies them.
class VZWebBridge {
 public:
  // The twenty action names (link schemes, lower case), in the order the container checks them.
  static const std::vector<std::string>& actionNames();
  // True when the scheme (compared lower-cased) names an action.
  static bool isAction(std::string_view scheme);
  // False for the two actions that carry no payload ("js-success", "js-trynail").
  static bool carriesPayload(std::string_view action);
  // True for the actions that act for the signed-in user or hand out personal data: they run
  // only for pages of the own web hosts.
  static bool needsOwnHost(std::string_view action);

  // The payload text of an action link, still percent-encoded. Systems below 10.0.0: the text
  // after "<action>://"; 10.0.0 and later: the text after the last "=". Nothing when the link
  // has no such part.
  static std::optional<std::string> payloadText(const std::string& url, const std::string& action,
                                                const std::string& systemVersion);
  // True when the dotted version is 10.0.0 or later (components compared as numbers).
  static bool cutsAtLastEquals(const std::string& systemVersion);
  // Percent escapes replaced (UTF-8); nothing when an escape is malformed or the bytes are no
  // UTF-8 text.
  static std::optional<std::string> percentDecode(std::string_view text);
  // The JSON object of the text; nothing for no text, and, logged as "json解析失败：…", for a
  // text that is not a JSON object.
  static std::shared_ptr<nlohmann::json> dictionaryWithJsonString(const std::optional<std::string>& text);
  // The JSON text of the value.
  static std::string dictionaryToJson(const nlohmann::json& value);
  // A payload value as text: texts as they are, numbers in decimal; nothing when absent or null.
  static std::optional<std::string> textValue(const nlohmann::json* payload, const char* key);

  // The reply object's text: {"code": "<code>"} plus "content" when the code is 1 and there is
  // content.
  static std::string replyText(int64_t code, const nlohmann::json* content);
  // "<function>(<reply text as a string literal>)": the function receives exactly the text.
  static std::string replyScript(const std::string& function, const std::string& replyText);
  // "<function>()".
  static std::string startScript(const std::string& function);
  // The text as a JavaScript string literal (a JSON string whose line separators are escaped too).
  static std::string jsStringLiteral(std::string_view text);
  // True for a page function name the bridge may call: identifiers joined by dots.
  static bool isFunctionName(std::string_view name);

  // The storage statement for one key: setItem with the value as a string literal, or removeItem
  // when there is no value.
  static std::string storageScript(const std::string& key, const std::optional<std::string>& value);

  // The own web hosts from the settings ("own_hosts"): a host counts as own when it is one of
  // them or lies under one of them.
  static std::vector<std::string> ownHosts();
  static bool isOwnHost(const std::string& host);
  static bool isOwnHostURL(const std::string& url);
  // The cookie a page's fetch sends: the session's for pages of the own hosts when signed in,
  // none ("") for any other page.
  static std::string cookieForPage(const std::string& url);
};
