/*
 * Exercises the static functions of VZWebBridge that turn a js- URL from a web page into an action
 * with a JSON payload, and a result into script text for the page. The tests follow that path:
 * scheme match, payload cut, percent-decoding, JSON parsing, then the reply and the call that
 * carries it. The others cover storage statements, callable names and the rule for a page's host.
 * The host test writes to the shared settings, so it resets its key at the end.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "kit/core/Log.h"
#include "kit/stores/Settings.h"
#include "ui/web/VZWebBridge.h"

namespace {

using nlohmann::json;

TEST(WebBridge, ActionSchemesAreMatchedLowerCased) {
  // Adding or removing an action fails here even while the schemes below still match.
  EXPECT_EQ(VZWebBridge::actionNames().size(), 20u);
  for (const char* scheme : {"js-pay", "JS-PAY", "Js-Camera-Cut", "js-mallshare"})
    EXPECT_TRUE(VZWebBridge::isAction(scheme)) << scheme;
  // The whole name has to match: js-pay2 begins with a known name and is still refused.
  for (const char* scheme : {"http", "js-unknown", "", "js-pay2"})
    EXPECT_FALSE(VZWebBridge::isAction(scheme)) << scheme;
}

TEST(WebBridge, PayloadIsCutByTheSystemVersionRule) {
  struct Row {
    const char* version;
    const char* url;
    std::optional<std::string> payload;
  } rows[] = {
      {"9.3", "js-pay://%7B%22a%22%3A1%7D", "%7B%22a%22%3A1%7D"},
      {"9.3", "JS-PAY://x=1", "x=1"},
      {"9.3", "js-pay:/", std::nullopt},
      {"9.3.5", "js-pay://?data={\"a\":\"b=c\"}", "?data={\"a\":\"b=c\"}"},
      {"10.0", "js-pay://?data=%7B%22a%22%3A1%7D", "%7B%22a%22%3A1%7D"},
      {"10.0.0", "js-pay://?x=1&data={\"a\":\"b=c\"}", "c\"}"},
      {"10.3.1", "js-pay://nothing", std::nullopt},
      {"11", "js-pay://?data=", ""},
  };
  for (const auto& row : rows)
    EXPECT_EQ(VZWebBridge::payloadText(row.url, "js-pay", row.version), row.payload) << row.version << " " << row.url;
  // Compared as text, "9.9.9" would sort after "10"; the switch lies at major version 10.
  EXPECT_FALSE(VZWebBridge::cutsAtLastEquals("9.9.9"));
  EXPECT_TRUE(VZWebBridge::cutsAtLastEquals("10"));
}

TEST(WebBridge, PercentDecodingIsStrictUtf8) {
  EXPECT_EQ(VZWebBridge::percentDecode("%7B%22city%22%3A%22%E5%8C%97%E4%BA%AC%22%7D"), "{\"city\":\"北京\"}");
  // A plus sign stays a plus, unlike in form decoding; only %20 becomes a blank.
  EXPECT_EQ(VZWebBridge::percentDecode("a+b%20c"), "a+b c");
  EXPECT_EQ(VZWebBridge::percentDecode(""), "");
  // Missing digits, non-hex digits, a three-byte character cut after two bytes, and a byte that
  // UTF-8 never uses.
  for (const char* bad : {"%", "%4", "%zz", "%E5%8C", "%FF"}) EXPECT_FALSE(VZWebBridge::percentDecode(bad)) << bad;
}

TEST(WebBridge, BadJsonIsLoggedAndGivesNothing) {
  kit::ConsoleCaptureForTests console;
  EXPECT_FALSE(VZWebBridge::dictionaryWithJsonString(std::nullopt));
  // An absent payload is refused silently. This check must come before the broken JSON below,
  // which writes that very message.
  EXPECT_FALSE(console.contains("json解析失败"));
  EXPECT_FALSE(VZWebBridge::dictionaryWithJsonString(std::string("{\"a\":")));
  EXPECT_TRUE(console.contains("json解析失败："));
  // Valid JSON, but an array has no keys to look up.
  EXPECT_FALSE(VZWebBridge::dictionaryWithJsonString(std::string("[1,2]")));
  auto ok = VZWebBridge::dictionaryWithJsonString(std::string("{\"callback\":\"cb\",\"n\":12}"));
  ASSERT_TRUE(ok);
  EXPECT_EQ(VZWebBridge::textValue(ok.get(), "n"), "12");
  EXPECT_EQ(VZWebBridge::textValue(ok.get(), "callback"), "cb");
  EXPECT_FALSE(VZWebBridge::textValue(ok.get(), "missing"));
}

TEST(WebBridge, PayloadNestedPastTheLimitIsRefused) {
  kit::ConsoleCaptureForTests console;
  // The brackets balance, so the refusal comes from the depth and not from a syntax error.
  const std::string deep = R"({"a":)" + std::string(20000, '[') + std::string(20000, ']') + "}";
  EXPECT_FALSE(VZWebBridge::dictionaryWithJsonString(deep));
  EXPECT_TRUE(console.contains("json解析失败：the JSON nests deeper than"));
}

TEST(WebBridge, ReplyCarriesContentOnlyWithCodeOne) {
  json content{{"order_id", "88"}};
  // Comparing parsed JSON leaves key order and spacing free. The code is sent as a string, and
  // content given with code 0 is dropped.
  EXPECT_EQ(json::parse(VZWebBridge::replyText(0, &content)), (json{{"code", "0"}}));
  EXPECT_EQ(json::parse(VZWebBridge::replyText(1, nullptr)), (json{{"code", "1"}}));
  EXPECT_EQ(json::parse(VZWebBridge::replyText(1, &content)), (json{{"code", "1"}, {"content", content}}));
}

// What the page function receives: the script's one argument read back as the literal it is.
std::string argumentOf(const std::string& script, const std::string& function) {
  EXPECT_EQ(script.rfind(function + "(", 0), 0u) << script;
  EXPECT_EQ(script.back(), ')') << script;
  // For page.answer("x"), 16 characters long, this takes 16 - 11 - 2 = 3 characters from position
  // 12: the literal with its quotes.
  std::string literal = script.substr(function.size() + 1, script.size() - function.size() - 2);
  // JSON allows U+2028 raw inside a string, but older JavaScript engines end the line there.
  EXPECT_EQ(literal.find("\xE2\x80\xA8"), std::string::npos) << "raw line separator in " << script;
  // Throws unless the argument is exactly one JSON string, so script text after the literal fails
  // the test.
  return json::parse(literal).get<std::string>();
}

TEST(WebBridge, ReplyScriptsHandTheExactTextToThePage) {
  for (const std::string& text :
       {std::string("it's"), std::string("back\\slash \"quoted\""), std::string("two\nlines\r\n"),
        std::string("北京 \xE2\x80\xA8 sep"), std::string("');alert(1);('"), std::string("</script>")}) {
    json content{{"address", text}};
    // The text is encoded twice, as a value in the reply and again as a script literal. Undoing
    // the outer layer alone must return the reply byte for byte.
    std::string reply = VZWebBridge::replyText(1, &content);
    EXPECT_EQ(argumentOf(VZWebBridge::replyScript("page.answer", reply), "page.answer"), reply) << text;
  }
  EXPECT_EQ(VZWebBridge::startScript("onLoading"), "onLoading()");
}

TEST(WebBridge, OnlyPlainFunctionNamesAreCalled) {
  for (const char* name : {"cb", "_cb1", "$.app.done", "window.onPay"})
    EXPECT_TRUE(VZWebBridge::isFunctionName(name)) << name;
  // A name goes into the script unquoted, so anything beyond identifiers joined by single dots has
  // to be refused.
  for (const char* name : {"", "1cb", "cb()", "a..b", "a.", "alert(1);x", "a b", "a['b']"})
    EXPECT_FALSE(VZWebBridge::isFunctionName(name)) << name;
}

TEST(WebBridge, StorageStatementsQuoteOrRemove) {
  EXPECT_EQ(VZWebBridge::storageScript("UserID", std::string("42")), "localStorage.setItem(\"UserID\", \"42\")");
  EXPECT_EQ(VZWebBridge::storageScript("UserMobile", std::string("1'); x('")),
            "localStorage.setItem(\"UserMobile\", \"1'); x('\")");
  // No value removes the key, since localStorage would keep a null as the text "null".
  EXPECT_EQ(VZWebBridge::storageScript("UserID", std::nullopt), "localStorage.removeItem(\"UserID\")");
}

TEST(WebBridge, OwnHostsComeFromTheSettings) {
  kit::Settings::shared().setForTests(
      "own_hosts", json::array({"lacquer.example", "Partner-Shop.example", "127.0.0.1", "localhost"}));
  struct Row {
    const char* url;
    // True needs https and a host that equals an entry or ends in a dot plus an entry, in any
    // letter case; loopback entries also pass with http. User part, path and query do not count as
    // host. A backslash before the host is refused because browsers read it as a slash, while one
    // in the path does no harm.
    bool own;
  } rows[] = {
      {"https://m.lacquer.example/a.html", true},
      {"http://lacquer.example", false},  // plain http can be injected on the way
      {"http://m.lacquer.example/a.html", false},
      {"HTTPS://lacquer.example", true},
      {"http://127.0.0.1:8080/dev.html", true},  // the development service on a loopback host
      {"http://localhost/dev.html", true},
      {"https://M.LACQUER.EXAMPLE:8443/x", true},
      {"https://partner-shop.example/", true},
      {"https://evil-lacquer.example/", false},
      {"https://lacquer.example.evil.test/", false},
      {"https://evil.test/?r=lacquer.example", false},
      {"https://user@evil.test/lacquer.example", false},
      {"https://evil.test\\@m.lacquer.example/", false},
      {"https://lacquer.example/a\\b", true},
      {"ftp://m.lacquer.example/", false},
      {"about:blank", false},
      {"", false},
  };
  for (const auto& row : rows) EXPECT_EQ(VZWebBridge::isOwnHostURL(row.url), row.own) << row.url;
  // With the setting null, even a host that matched above is refused.
  kit::Settings::shared().setForTests("own_hosts", json());
  EXPECT_FALSE(VZWebBridge::isOwnHostURL("https://m.lacquer.example/"));
}

TEST(WebBridge, PersonalActionsAreMarked) {
  // A new action has to be entered in one of the two tables for its mark to be tested.
  for (const char* action : {"js-pay", "js-geolocation", "js-camera", "js-camera-cut", "js-connectservice",
                             "js-jumptorecharge", "js-jumptoevalution"})
    EXPECT_TRUE(VZWebBridge::needsOwnHost(action)) << action;
  for (const char* action : {"js-jumptostore", "js-jumptogoodsdetail", "js-jumptopostdetail", "js-jumptocouponsdetail",
                             "js-closewebview", "js-mallshare", "js-openmap"})
    EXPECT_FALSE(VZWebBridge::needsOwnHost(action)) << action;
  EXPECT_FALSE(VZWebBridge::carriesPayload("js-success"));
  EXPECT_FALSE(VZWebBridge::carriesPayload("js-trynail"));
  EXPECT_TRUE(VZWebBridge::carriesPayload("js-reload"));
}

}  // namespace
