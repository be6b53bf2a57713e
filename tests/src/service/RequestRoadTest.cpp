/*
 * Drives a network service against the fixture's test server and checks both what goes out and
 * what comes back. A test registers a reply, puts the path under requestMethod in query() and the
 * form fields in queryDictionary(), calls a send method, then waits until its Outcome is filled by
 * a callback. Sending empties both dictionaries, so the path has to be set again before another
 * send on the same service. The selected city and the session come from the shared data model and
 * must be set before sending.
 */
#include "lq/DeviceIdentifier.h"
#include "lq/data/DiskCache.h"
#include "support/ServiceFixture.h"

namespace svc {
namespace {

// The header is compared as a whole, so a change in spacing or in the number format fails all four
// variants.
const std::string kAgent = "lacquer 2.3.1;iOS(iPhone5,2 9.300000)";

TEST_F(ServiceTest, EveryVariantSendsTheExactFormAndHeaders) {
  gdm().setUser_selected_city("北京市");
  gdm().setUserSession("S3SSION");
  // Read through the same call the expected body relies on; the value "mine" set below must not
  // replace it.
  const std::string dt = lq::DeviceIdentifier::value();
  struct Row {
    const char* name;
    std::string path;
    // Differs from path where the variant adds a prefix: the secure variant turns
    // api/finance/user/balance into /secure/api/finance/user/balance.
    std::string recordedPath;
    std::string method;
    // A member pointer lets one loop body run all four send methods, which share a signature.
    void (VZBaseNetService::*send)(VZBaseNetService::Success, VZBaseNetService::Failure);
    std::string apiVer;
  } rows[] = {
      {"form", "mapi/get_post_info", "/mapi/get_post_info", "POST", &VZBaseNetService::sendToSeriviceWithSuccess,
       "2.4"},
      {"secure", "api/finance/user/balance", "/secure/api/finance/user/balance", "POST",
       &VZBaseNetService::payToSeriviceWithSuccess, "2.3"},
      {"architect", "mapi/search", "/architect/mapi/search", "POST",
       &VZBaseNetService::sendToArchitectSeriviceWithSuccess, "2.3"},
      {"GET", "mapi/get_start_ad_img", "/mapi/get_start_ad_img", "GET", &VZBaseNetService::getFromServiceWithSuccess,
       "2.3"},
  };
  for (const auto& row : rows) {
    service.clearRequests();
    // Replies are registered without the leading slash that recorded paths carry, hence substr(1).
    service.onJson(row.recordedPath.substr(1), R"({"code":"1","content":{}})");
    auto s = makeService();
    s->query()["requestMethod"] = row.path;
    s->queryDictionary()["user_id"] = "12";
    // A number is allowed as a form value and goes out as plain text, post_id=7.
    s->queryDictionary()["post_id"] = 7;
    s->queryDictionary()["api_ver"] = "9.9";  // replaced by the road
    s->queryDictionary()["lq_dt"] = "mine";   // replaced by the road
    Outcome o;
    ((*s).*row.send)(onSuccess(o), onFailure(o));
    wait(o);
    EXPECT_EQ(o.successes, 1) << row.name;
    EXPECT_EQ(o.path, row.path) << row.name;
    ASSERT_EQ(service.requestCount(), 1u) << row.name;
    auto r = service.requests()[0];
    EXPECT_EQ(r.method, row.method) << row.name;
    EXPECT_EQ(r.path, row.recordedPath) << row.name;
    // Fields are joined in name order, not in the order they were set. geoID was not set by the
    // test: it is derived from the selected city, here 110100.
    const std::string body = "api_ver=" + row.apiVer + "&geoID=110100&lq_dt=" + dt + "&post_id=7&user_id=12";
    // The GET variant has an empty body, yet the signature below must still cover the same five
    // field names.
    EXPECT_EQ(r.body, row.method == "GET" ? "" : body) << row.name;
    // Only the field names are hashed, sorted and joined without separators, with the key at both
    // ends. Values play no part, so the signature is the same for all four rows.
    EXPECT_EQ(r.header("signature"),
              referenceMd5(std::string(kKey) + "api_ver" + "geoID" + "lq_dt" + "post_id" + "user_id" + kKey))
        << row.name;
    EXPECT_EQ(r.header("Content-Type"), "application/x-www-form-urlencoded; charset=UTF-8") << row.name;
    EXPECT_EQ(r.header("Cookie"), "sessionid=S3SSION") << row.name;
    EXPECT_EQ(r.header("User-Agent"), kAgent) << row.name;
    EXPECT_TRUE(s->query().empty() && s->queryDictionary().empty()) << row.name;
  }
}

// A geoID already in the form wins over the one looked up from the selected city. With neither,
// the field is left out altogether rather than sent empty, and the signature shrinks with it.
TEST_F(ServiceTest, GeoIDRules) {
  service.onJson("mapi/x", R"({"code":"1"})");
  struct Row {
    const char* name;
    std::optional<std::string> city;
    std::optional<std::string> own;
    std::optional<std::string> sent;
  } rows[] = {
      {"the domain service's own geoID stays", "北京市", "999", "999"},
      {"selected city without suffix", "上海", std::nullopt, "310100"},
      {"no selected city: no geoID", std::nullopt, std::nullopt, std::nullopt},
  };
  for (const auto& row : rows) {
    service.clearRequests();
    gdm().setUser_selected_city(row.city);
    auto s = makeService();
    s->query()["requestMethod"] = "mapi/x";
    if (row.own) s->queryDictionary()["geoID"] = *row.own;
    Outcome o;
    s->sendToSeriviceWithSuccess(onSuccess(o), onFailure(o));
    wait(o);
    auto r = service.requests().at(0);
    EXPECT_EQ(r.hasField("geoID"), row.sent.has_value()) << row.name;
    if (row.sent) {
      EXPECT_EQ(r.field("geoID"), *row.sent) << row.name;
    }
    // The hashed name list must follow the fields really sent: without a geoID it is api_ver
    // followed directly by lq_dt.
    const std::string keys = row.sent ? "api_vergeoIDlq_dt" : "api_verlq_dt";
    EXPECT_EQ(r.header("signature"), referenceMd5(kKey + keys + kKey)) << row.name;
    EXPECT_EQ(r.field("api_ver"), "2.3") << "an unlisted path";
  }
  // No session is set in this test, and the header is still sent, with the text (null) in place of
  // a value.
  EXPECT_EQ(service.requests().at(0).header("Cookie"), "sessionid=(null)");
}

// Success needs code to be exactly 1, as a number or as the string "1". The string "01" is read as
// the number 1 for the error code but still counts as a failure. The error domain is the path
// followed by msg, with (null) when there is no msg, and a body without a code gives 0.
TEST_F(ServiceTest, EnvelopeDecidesSuccessOrServerError) {
  struct Row {
    const char* body;
    bool success;
    // Code and domain are compared only for rows that fail; success rows leave them at 0 and
    // empty.
    int64_t code;
    std::string domain;
  } rows[] = {
      {R"({"code":"1","msg":"ok"})", true, 0, ""},           {R"({"code":1})", true, 0, ""},
      {R"({"code":"01","msg":"坏"})", false, 1, "mapi/x坏"}, {R"({"msg":"m"})", false, 0, "mapi/xm"},
      {R"({"code":1000})", false, 1000, "mapi/x(null)"},     {R"([1,2])", false, 0, "mapi/x(null)"},
  };
  for (const auto& row : rows) {
    service.onJson("mapi/x", row.body);
    auto s = makeService();
    s->query()["requestMethod"] = "mapi/x";
    Outcome o;
    s->sendToSeriviceWithSuccess(onSuccess(o), onFailure(o));
    wait(o);
    EXPECT_EQ(o.successes, row.success ? 1 : 0) << row.body;
    // Checked for failures too: a caller that gets a server error also receives the parsed body.
    EXPECT_EQ(o.response, json::parse(row.body)) << "the whole response travels: " << row.body;
    if (!row.success) {
      ASSERT_TRUE(o.error.has_value()) << row.body;
      EXPECT_EQ(o.error->code, row.code) << row.body;
      EXPECT_EQ(o.error->domain, row.domain) << row.body;
    }
  }
  // A GET's server error carries the path alone.
  service.onJson("mapi/get_start_ad_img", R"({"code":"7","msg":"m"})");
  auto s = makeService();
  s->query()["requestMethod"] = "mapi/get_start_ad_img";
  Outcome o;
  s->getFromServiceWithSuccess(onSuccess(o), onFailure(o));
  wait(o);
  // The default Error makes an absent error fail the comparison instead of reading an empty
  // optional. Unlike the POST cases above, msg "m" is not appended to the domain.
  EXPECT_EQ(o.error.value_or(kit::Error{}), (kit::Error{"mapi/get_start_ad_img", 7}));
}

// Three separate causes end in the same kind of error: a 500 status although the body says code 1,
// an HTML reply, and a JSON content type with a body that does not parse. No response is handed
// over in these cases.
TEST_F(ServiceTest, BadStatusAndNonJSONAreTransportFailures) {
  service.on("mapi/a", {500, R"({"code":"1"})"});
  service.on("mapi/b", {200, "<html>", "text/html"});
  service.on("mapi/c", {200, "{not json", "application/json"});
  for (const char* path : {"mapi/a", "mapi/b", "mapi/c"}) {
    auto s = makeService();
    s->query()["requestMethod"] = path;
    Outcome o;
    s->sendToSeriviceWithSuccess(onSuccess(o), onFailure(o));
    wait(o);
    EXPECT_EQ(o.failures, 1) << path;
    ASSERT_TRUE(o.error.has_value()) << path;
    EXPECT_EQ(o.error->domain, kit::kURLErrorDomain) << path;
    EXPECT_TRUE(o.response.is_null()) << path;
  }
}

TEST_F(ServiceTest, TimeOutIsASetting) {
  // The limit of 0.3 is well below the reply's delay of 3.0, so the timeout has to come first.
  kit::Settings::shared().setForTests("request_timeout", 0.3);
  service.on("mapi/slow", {200, R"({"code":"1"})", "application/json", {}, 3.0});
  auto s = makeService();
  s->query()["requestMethod"] = "mapi/slow";
  Outcome o;
  s->sendToSeriviceWithSuccess(onSuccess(o), onFailure(o));
  wait(o);
  EXPECT_EQ(o.error.value_or(kit::Error{}).code, kit::url_error::kTimedOut);
}

// Callers may drop their last reference right after sending. The pending request keeps the service
// alive until the callbacks have run and then releases it, so there is no lasting cycle.
TEST_F(ServiceTest, AReleasedServiceStillDeliversItsCallbacks) {
  service.on("mapi/x", {200, R"({"code":"1"})", "application/json", {}, 0.2});
  Outcome o;
  std::weak_ptr<VZBaseNetService> weak;
  {
    auto s = makeService();
    weak = s;
    s->query()["requestMethod"] = "mapi/x";
    s->sendToSeriviceWithSuccess(onSuccess(o), onFailure(o));
  }
  EXPECT_FALSE(weak.expired()) << "the request holds its service";
  wait(o);
  EXPECT_EQ(o.successes, 1);
  // The release may come slightly after the callback, so the test polls for it instead of checking
  // at once.
  lqtest::runUntil([&] { return weak.expired(); }, 2);
  EXPECT_TRUE(weak.expired()) << "and lets it go afterwards";
}

TEST_F(ServiceTest, EveryRequestStartsFromAnEmptyForm) {
  service.onJson("mapi/x", R"({"code":"1"})");
  auto s = makeService();
  s->query()["requestMethod"] = "mapi/x";
  s->queryDictionary()["first"] = "1";
  // Even a refused send must use up the form; otherwise "first" would leak into the requests made
  // once the network is back.
  setOffline();  // refused offline (not a read) ...
  Outcome refused;
  s->sendToSeriviceWithSuccess(onSuccess(refused), onFailure(refused));
  wait(refused);
  kit::Reachability::shared().setStatusForTests(kit::Reachability::Status::ReachableViaWiFi);
  s->query()["requestMethod"] = "mapi/x";
  s->queryDictionary()["second"] = "2";
  Outcome a, b;
  s->sendToSeriviceWithSuccess(onSuccess(a), onFailure(a));
  s->query()["requestMethod"] = "mapi/x";
  s->sendToSeriviceWithSuccess(onSuccess(b), onFailure(b));  // the next one before the answer
  wait(a);
  wait(b);
  // Only the two later sends reach the server; the refused one leaves no record.
  ASSERT_EQ(service.requestCount(), 2u);
  for (const auto& r : service.requests()) EXPECT_FALSE(r.hasField("first"));
  // The two requests may arrive in either order, so the test adds up the flags: exactly one of
  // them carries "second".
  EXPECT_EQ(service.requests()[0].hasField("second") + service.requests()[1].hasField("second"), 1);
}

TEST_F(ServiceTest, IsLoadingAndCancel) {
  // The delay keeps the first request in flight while isLoading() and cancel() are checked.
  service.on("mapi/x", {200, R"({"code":"1"})", "application/json", {}, 0.3});
  auto s = makeService();
  s->query()["requestMethod"] = "mapi/x";
  Outcome o;
  s->sendToSeriviceWithSuccess(onSuccess(o), onFailure(o));
  EXPECT_TRUE(s->isLoading());
  s->cancel();
  EXPECT_FALSE(s->isLoading());
  // The service goes on working; the cancelled request calls back neither block.
  s->query()["requestMethod"] = "mapi/x";
  Outcome next;
  s->sendToSeriviceWithSuccess(onSuccess(next), onFailure(next));
  wait(next);
  EXPECT_EQ(next.successes, 1);
  // The second reply had the same delay and was sent later, so the cancelled one had time to
  // arrive; neither of its callbacks ran.
  EXPECT_FALSE(o.done());
}

// This request takes its full URL from wxLoginDictionary() and skips the signing and the session
// cookie. A JSON body is accepted although the server labels it text/plain.
TEST_F(ServiceTest, WeChatRequestIsAPlainGet) {
  service.on("sns/oauth2", {200, R"({"unionid":"u"})", "text/plain"});
  auto s = makeService();
  s->wxLoginDictionary()["wxurl"] = service.baseUrl() + "sns/oauth2?appid=a&code=c";
  Outcome o;
  s->sendWXLogin(onSuccess(o), onFailure(o));
  wait(o);
  EXPECT_EQ(o.successes, 1);
  EXPECT_EQ(o.response["unionid"], "u");
  auto r = service.requests().at(0);
  EXPECT_EQ(r.method, "GET");
  EXPECT_EQ(r.header("signature"), "");
  EXPECT_EQ(r.header("Cookie"), "");
  EXPECT_TRUE(s->wxLoginDictionary().empty());
}

}  // namespace
}  // namespace svc
