/*
 * Tests the form encoder and the HTTP client against small services on the loopback address, so
 * that real requests, redirects and time limits are exercised without an outside network. A test
 * sets up answers by path, sends a request and runs the main loop until the completion has stored
 * its result, because completions arrive on that loop. It then checks the result and, often, what
 * the service received. The later tests cover the client's limits: body size, address schemes and
 * what a redirect may carry along.
 */
#include <gtest/gtest.h>
#include <zlib.h>

#include <memory>
#include <thread>

#include <nlohmann/json.hpp>

#include "kit/core/Error.h"
#include "kit/core/Limits.h"
#include "kit/core/RunLoop.h"
#include "kit/stores/FileSystem.h"
#include "kit/stores/Sandbox.h"
#include "kit/stores/Settings.h"
#include "lq/HTTPClient.h"
#include "support/LoopbackService.h"
#include "support/TestEnvironment.h"

namespace {

using nlohmann::json;

// Keys sort by byte value, which puts capitals and "_" before small letters. Brackets of nested
// keys are escaped, "/" and "?" are not, and array elements keep their order: {3, 1} stays 3, 1.
TEST(FormWriter, WritesSortedEscapedPairs) {
  struct Row {
    const char* name;
    json params;
    std::string body;
  } rows[] = {
      {"sorted, case-sensitive", {{"b", "2"}, {"a", "1"}, {"Z", "0"}, {"_", "u"}}, "Z=0&_=u&a=1&b=2"},
      {"escaping set", {{"k", "a b&c=d/e?f-g.h_i~j+k"}}, "k=a%20b%26c%3Dd/e?f-g.h_i~j%2Bk"},
      {"utf-8", {{"city", "北京"}}, "city=%E5%8C%97%E4%BA%AC"},
      {"bytes that are not utf-8, as they are", {{"id", "M\x9Dt\xE0"}}, "id=M%9Dt%E0"},
      {"numbers and booleans", {{"i", 42}, {"f", 0.5}, {"t", true}}, "f=0.5&i=42&t=1"},
      {"nested dictionary", {{"a", {{"y", 2}, {"x", 1}}}}, "a%5Bx%5D=1&a%5By%5D=2"},
      {"array", {{"ids", {3, 1}}}, "ids%5B%5D=3&ids%5B%5D=1"},
      {"null writes the key alone", {{"n", nullptr}}, "n"},
      {"empty", json::object(), ""},
  };
  for (const auto& row : rows) EXPECT_EQ(lq::form::encode(row.params), row.body) << row.name;
}

TEST(FormWriter, EscapesOnlyWhatIsIllegalInAnAddress) {
  EXPECT_EQ(lq::form::escapeURL("http://h/p a?x=1&y=北"), "http://h/p%20a?x=1&y=%E5%8C%97");
  // An existing escape is left alone; escaping its percent sign again would change the address to
  // "%2520".
  EXPECT_EQ(lq::form::escapeURL("http://h/a%20b"), "http://h/a%20b");
  EXPECT_EQ(lq::form::appendQuery("http://h/p", {{"b", 2}, {"a", 1}}), "http://h/p?a=1&b=2");
}

// A length that was never set and a length of zero both give no fraction, which also avoids
// dividing by zero; 10 of 40 bytes gives 0.25.
TEST(DownloadProgressTest, UnknownLengthIsIndeterminate) {
  lq::DownloadProgress p;
  p.totalBytesRead = 10;
  EXPECT_FALSE(p.fractionCompleted().has_value());
  p.totalBytesExpected = 0;
  EXPECT_FALSE(p.fractionCompleted().has_value());
  p.totalBytesExpected = 40;
  EXPECT_DOUBLE_EQ(*p.fractionCompleted(), 0.25);
}

// A form request with a five-second limit; tests override the headers or the limit when they need
// others.
lq::HTTPRequest post(const std::string& url, const std::string& body) {
  lq::HTTPRequest r;
  r.method = "POST";
  r.url = url;
  r.body = body;
  r.timeoutSeconds = 5;
  r.setHeader("Content-Type", "application/x-www-form-urlencoded; charset=UTF-8");
  return r;
}

struct Outcome {
  bool done = false;
  bool onMain = false;
  lq::HTTPResult result;
};

// Sends one request and blocks the test while the main loop runs, for at most ten seconds. The
// completion writes into a local result, noting the thread it ran on.
Outcome sendAndWait(lq::HTTPClient& client, lq::HTTPRequest request,
                    lq::ResponseReader reader = lq::ResponseReader::json()) {
  Outcome out;
  client.send(std::move(request), reader, [&](const lq::HTTPResult& r) {
    out.done = true;
    out.onMain = kit::isMainThread();
    out.result = r;
  });
  EXPECT_TRUE(lqtest::runUntil([&] { return out.done; }, 10));
  return out;
}

TEST(HTTPClient, PostsAFormAndReadsJSONOnTheMainLoop) {
  lqtest::LoopbackService service;
  service.onJson("mapi/x", R"({"code":"1","content":[1,2]})");
  lq::HTTPClient client;
  auto request = post(service.baseUrl() + "mapi/x", "a=1&b=%E5%8C%97");
  request.setHeader("signature", "abc");
  auto out = sendAndWait(client, request);
  ASSERT_TRUE(out.result.ok()) << out.result.error->code;
  EXPECT_TRUE(out.onMain);
  EXPECT_EQ((*out.result.object)["content"][1], 2);
  EXPECT_EQ(out.result.response.statusCode, 200);
  // The client already counts as idle once the completion has run.
  EXPECT_FALSE(client.isLoading());
  auto r = service.requests().at(0);
  EXPECT_EQ(r.method, "POST");
  // The header must reach the service unchanged, while the escaped field is decoded back to "北".
  EXPECT_EQ(r.header("signature"), "abc");
  EXPECT_EQ(r.field("b"), "北");
}

// What a completion holds (a screen, often) is let go on the main loop, never on the worker that made
// the request: a screen's destructor touches its views.
TEST(HTTPClient, WhatACompletionHoldsIsLetGoOnTheMainLoop) {
  // Its destructor notes the thread it runs on, which is what the test compares at the end.
  struct Held {
    std::thread::id* destroyedOn;
    ~Held() { *destroyedOn = std::this_thread::get_id(); }
  };
  lqtest::LoopbackService service;
  service.onJson("mapi/x", R"({"code":"1"})");
  service.on("file.zip", {200, "zip", "application/zip"});
  lq::HTTPClient client;
  for (const bool download : {false, true}) {
    // Which thread lets go last depends on timing, so each way of sending is tried twenty times.
    for (int i = 0; i < 20; ++i) {
      std::thread::id destroyedOn;
      bool done = false;
      long holders = 0;
      auto held = std::make_shared<Held>(Held{&destroyedOn});
      auto complete = [held, &done, &holders](const lq::HTTPResult&) {
        // Counted inside the call, while the client still holds the completion, so an extra copy
        // kept elsewhere would show up.
        holders = held.use_count();
        done = true;
      };
      std::weak_ptr<Held> watch = held;
      // After this the test holds only a weak pointer, so the object lives just as long as the
      // callbacks that captured it.
      held.reset();
      if (download) {
        lq::HTTPRequest request;
        request.url = service.baseUrl() + "file.zip";
        // Here the progress callback holds the object as well as the completion, so both must be
        // let go on the main loop; the count of one is therefore checked for plain requests only.
        client.download(
            request, kit::fs::join(kit::Sandbox::tmp(), "held.zip"), [held = watch.lock()](auto&) {},
            std::move(complete));
      } else {
        client.send(post(service.baseUrl() + "mapi/x", "a=1"), lq::ResponseReader::json(), std::move(complete));
      }
      // Waiting for the completion alone is not enough: the object may be let go a little after
      // the call returns.
      ASSERT_TRUE(lqtest::runUntil([&] { return done && watch.expired(); }, 10)) << download << " " << i;
      if (!download) {
        EXPECT_EQ(holders, 1) << "the completion is held once, by the main loop";
      }
      EXPECT_EQ(destroyedOn, std::this_thread::get_id()) << download << " " << i;
    }
  }
}

TEST(HTTPClient, TransportFailuresBecomeURLErrors) {
  lqtest::LoopbackService service;
  // The body is valid JSON, so only the status can make this request fail.
  service.on("status500", {500, R"({"code":"1"})"});
  service.on("html", {200, "<html/>", "text/html"});
  service.on("notjson", {200, "not json", "application/json"});
  // Answers after three seconds, well past the 0.3 its row allows.
  service.on("slow", {200, "{}", "application/json", {}, 3.0});
  const std::string closedBase = "http://127.0.0.1:1/";  // nothing listens on port 1
  struct Row {
    std::string url;
    double timeout;
    int64_t code;
  } rows[] = {
      {service.baseUrl() + "status500", 5, kit::url_error::kBadServerResponse},
      {service.baseUrl() + "html", 5, kit::url_error::kCannotDecodeContentData},
      {service.baseUrl() + "notjson", 5, kit::url_error::kCannotParseResponse},
      {service.baseUrl() + "slow", 0.3, kit::url_error::kTimedOut},
      {closedBase + "x", 5, kit::url_error::kCannotConnectToHost},
  };
  lq::HTTPClient client;
  for (const auto& row : rows) {
    auto request = post(row.url, "");
    request.timeoutSeconds = row.timeout;
    auto out = sendAndWait(client, request);
    ASSERT_TRUE(out.result.error.has_value()) << row.url;
    EXPECT_EQ(out.result.error->domain, kit::kURLErrorDomain);
    EXPECT_EQ(out.result.error->code, row.code) << row.url;
    EXPECT_EQ(out.result.object, nullptr);
  }
}

TEST(HTTPClient, RawReaderAcceptsAnyBody) {
  lqtest::LoopbackService service;
  // The length is given because the third byte is zero, where a plain C string would end.
  service.on("bytes", {200, std::string("\x01\x02\0x", 4), "application/octet-stream"});
  lq::HTTPClient client;
  lq::HTTPRequest request;
  request.url = service.baseUrl() + "bytes";
  auto out = sendAndWait(client, request, lq::ResponseReader::raw());
  ASSERT_TRUE(out.result.ok());
  EXPECT_EQ(out.result.response.body.size(), 4u);
  EXPECT_EQ(out.result.response.mimeType(), "application/octet-stream");
}

TEST(HTTPClient, CancelledRequestsNeverComplete) {
  lqtest::LoopbackService service;
  service.on("slow", {200, "{}", "application/json", {}, 1.0});
  lq::HTTPClient client;
  bool called = false;
  client.send(post(service.baseUrl() + "slow", ""), lq::ResponseReader::json(),
              [&](const lq::HTTPResult&) { called = true; });
  EXPECT_TRUE(client.isLoading());
  client.cancel();
  // Checked without running the loop: cancelling takes effect at once, not when the answer comes
  // in.
  EXPECT_FALSE(client.isLoading());
  // A second request on the same client still works and completes after the cancelled one.
  service.onJson("fast", "{}");
  auto out = sendAndWait(client, post(service.baseUrl() + "fast", ""));
  EXPECT_TRUE(out.result.ok());
  EXPECT_FALSE(called);
}

TEST(HTTPClient, MultipartPartsArriveAsWritten) {
  lqtest::LoopbackService service;
  service.onJson("up", "{}");
  lq::MultipartWriter writer;
  writer.appendPart("md5", "abc");
  writer.appendFilePart("image", "image.jpg", "image/jpeg", std::string("\xff\xd8\x00\x01", 4));
  auto request = post(service.baseUrl() + "up", writer.body());
  // Replaces the form type set by post(). Header and body must come from the same writer, since
  // the boundary named in the header separates the parts of the body.
  request.setHeader("Content-Type", writer.contentType());
  lq::HTTPClient client;
  ASSERT_TRUE(sendAndWait(client, request).result.ok());
  auto r = service.requests().at(0);
  EXPECT_EQ(r.field("md5"), "abc");
  ASSERT_EQ(r.parts.size(), 2u);
  auto image = std::find_if(r.parts.begin(), r.parts.end(), [](const auto& p) { return p.name == "image"; });
  // Guards the dereferences below when no part has that name.
  ASSERT_NE(image, r.parts.end());
  EXPECT_EQ(image->filename, "image.jpg");
  EXPECT_EQ(image->contentType, "image/jpeg");
  EXPECT_EQ(image->content, std::string("\xff\xd8\x00\x01", 4));
  // Text parts come first, in the order written; the file part follows them.
  EXPECT_LT(writer.body().find("name=\"md5\""), writer.body().find("name=\"image\""));
}

TEST(HTTPClient, DownloadStreamsToAFileWithProgress) {
  lqtest::LoopbackService service;
  const std::string payload(200000, 'x');
  service.on("file.zip", {200, payload, "application/zip"});
  service.on("missing.zip", {404, "no", "text/plain"});
  lq::HTTPClient client;
  const std::string path = kit::fs::join(kit::Sandbox::tmp(), "dl/file.zip");
  std::vector<lq::DownloadProgress> progress;
  std::optional<lq::HTTPResult> result;
  lq::HTTPRequest request;
  request.url = service.baseUrl() + "file.zip";
  client.download(
      request, path, [&](const lq::DownloadProgress& p) { progress.push_back(p); },
      [&](const lq::HTTPResult& r) { result = r; });
  ASSERT_TRUE(lqtest::runUntil([&] { return result.has_value(); }, 10));
  ASSERT_TRUE(result->ok());
  EXPECT_EQ(kit::fs::readFile(path), payload);
  ASSERT_FALSE(progress.empty());
  // The last progress report may arrive after the completion, so the loop runs on until it has
  // come, for two seconds at most.
  lqtest::runUntil([&] { return progress.back().totalBytesRead == int64_t(payload.size()); }, 2);
  EXPECT_EQ(progress.back().totalBytesRead, int64_t(payload.size()));
  // With an unknown length the fraction would be missing and read as -1 here, failing the check.
  EXPECT_DOUBLE_EQ(progress.back().fractionCompleted().value_or(-1), 1.0);

  // Clears the first result; otherwise the next wait would end at once on the old one.
  result.reset();
  request.url = service.baseUrl() + "missing.zip";
  const std::string missing = kit::fs::join(kit::Sandbox::tmp(), "dl/missing.zip");
  client.download(request, missing, nullptr, [&](const lq::HTTPResult& r) { result = r; });
  ASSERT_TRUE(lqtest::runUntil([&] { return result.has_value(); }, 10));
  EXPECT_EQ(result->error.value_or(kit::Error{}).code, kit::url_error::kBadServerResponse);
  EXPECT_FALSE(kit::fs::exists(missing));
  // The data is gathered under this name beside the target; after a failure neither file may
  // remain.
  EXPECT_FALSE(kit::fs::exists(missing + ".download"));
}

std::string gzipped(const std::string& text) {
  z_stream z{};
  // In zlib, 31 means the largest window (15) plus 16, which asks for a gzip wrapper.
  EXPECT_EQ(deflateInit2(&z, 9, Z_DEFLATED, 31, 8, Z_DEFAULT_STRATEGY), Z_OK);
  // The buffer holds the worst case, so a single call with Z_FINISH can complete the stream; it is
  // cut to the bytes written afterwards.
  std::string out(deflateBound(&z, uLong(text.size())) + 32, '\0');
  z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(text.data()));
  z.avail_in = uInt(text.size());
  z.next_out = reinterpret_cast<Bytef*>(out.data());
  z.avail_out = uInt(out.size());
  EXPECT_EQ(deflate(&z, Z_FINISH), Z_STREAM_END);
  out.resize(z.total_out);
  deflateEnd(&z);
  return out;
}

// A small compressed answer can unpack to far more than it weighs: the limit counts decoded bytes.
TEST(HTTPClient, AnswersPastTheBodyLimitFailAndHoldNothing) {
  // Lowers both limits to 1 MiB (1048576 bytes), so that the test needs only small bodies to pass
  // them.
  kit::Settings::shared().setForTests(kit::limits::kAnswerBytesSetting, 1 << 20);
  kit::Settings::shared().setForTests(kit::limits::kDownloadBytesSetting, 1 << 20);
  lqtest::LoopbackService service;
  const std::string bomb = gzipped("{\"a\":\"" + std::string(8 << 20, '0') + "\"}");
  // Eight MiB of one character pack into less than 64 KiB, far below the limit, so only counting
  // the decoded bytes can refuse this answer.
  ASSERT_LT(bomb.size(), 64u << 10);
  const std::multimap<std::string, std::string> gzip{{"Content-Encoding", "gzip"}};
  service.on("bomb", {200, bomb, "application/octet-stream", gzip});
  service.on("large", {200, std::string(2 << 20, 'x'), "application/octet-stream"});
  // Decodes to 512 KiB, half the limit, which shows that compressed answers as such are accepted.
  service.on("fine", {200, gzipped(std::string(512 << 10, 'y')), "application/octet-stream", gzip});
  lq::HTTPClient client;
  for (const char* path : {"bomb", "large"}) {
    lq::HTTPRequest request;
    request.url = service.baseUrl() + path;
    auto out = sendAndWait(client, request, lq::ResponseReader::raw());
    ASSERT_TRUE(out.result.error) << path;
    EXPECT_EQ(out.result.error->code, kit::url_error::kDataLengthExceedsMaximum) << path;
    EXPECT_NE(out.result.error->localizedDescription.find("larger than 1048576 bytes"), std::string::npos) << path;
    // What was read before the limit was hit must not be handed out with the error.
    EXPECT_TRUE(out.result.response.body.empty()) << path;
  }
  lq::HTTPRequest request;
  request.url = service.baseUrl() + "fine";
  auto fine = sendAndWait(client, request, lq::ResponseReader::raw());
  ASSERT_TRUE(fine.result.ok());
  EXPECT_EQ(fine.result.response.body, std::string(512 << 10, 'y'));
  // The same answer of 524288 bytes that just passed now fails, so the smaller limit of the
  // request wins over the setting.
  request.maxBodyBytes = 1000;  // a request's own limit
  EXPECT_EQ(sendAndWait(client, request, lq::ResponseReader::raw()).result.error.value_or(kit::Error{}).code,
            kit::url_error::kDataLengthExceedsMaximum);

  // Downloads have their own limit; past it no file is left.
  std::optional<lq::HTTPResult> result;
  // Zero takes the request's own limit away again, which leaves the setting for downloads to stop
  // this one.
  request.maxBodyBytes = 0;
  request.url = service.baseUrl() + "bomb";
  const std::string path = kit::fs::join(kit::Sandbox::tmp(), "dl/bomb.zip");
  client.download(request, path, nullptr, [&](const lq::HTTPResult& r) { result = r; });
  ASSERT_TRUE(lqtest::runUntil([&] { return result.has_value(); }, 10));
  EXPECT_EQ(result->error.value_or(kit::Error{}).code, kit::url_error::kDataLengthExceedsMaximum);
  EXPECT_FALSE(kit::fs::exists(path));
  EXPECT_FALSE(kit::fs::exists(path + ".download"));
}

TEST(HTTPClient, OnlyWebAddressesAreLoaded) {
  lqtest::LoopbackService service;
  // An ordinary web page whose redirect leads to another scheme, so the check has to cover
  // redirect targets as well as the address first asked for.
  service.on("to-dict",
             {302, "", "text/plain", {{"Location", "dict://127.0.0.1:" + std::to_string(service.port()) + "/x"}}});
  const std::string port = std::to_string(service.port());
  lq::HTTPClient client;
  const std::vector<std::string> urls{"dict://127.0.0.1:" + port + "/info", "gopher://127.0.0.1:" + port + "/x",
                                      "file:///etc/passwd", "ftp://127.0.0.1:" + port + "/x",
                                      service.baseUrl() + "to-dict"};
  for (const auto& url : urls) {
    lq::HTTPRequest request;
    request.url = url;
    auto out = sendAndWait(client, request, lq::ResponseReader::raw());
    ASSERT_TRUE(out.result.error) << url;
    EXPECT_EQ(out.result.error->code, kit::url_error::kUnsupportedURL) << url;
  }
  // The last address is an ordinary one, so its first request does arrive; the redirect must not
  // cause a second.
  EXPECT_EQ(service.requestCount(), 1u) << "only the redirecting page was asked";
}

TEST(HTTPClient, ARedirectToAnotherHostCarriesNoSignatureOrCookie) {
  lqtest::LoopbackService own, other;
  // The second service is addressed by the name localhost and its own port, so the client must
  // treat it as another host.
  const std::string elsewhere = "http://localhost:" + std::to_string(other.port()) + "/land";
  own.on("away", {302, "", "text/plain", {{"Location", elsewhere}}});
  // A relative target, resolved against the service that sent it, so the request stays on the same
  // host.
  own.on("here", {307, "", "text/plain", {{"Location", "/land"}}});
  own.onJson("land", R"({"where":"own"})");
  other.onJson("land", R"({"where":"other"})");
  lq::HTTPClient client;
  struct Row {
    const char* path;
    const char* where;
    bool signed_;
    const char* method;
  } rows[] = {
      {"away", "other", false, "GET"},  // 302 after a POST continues as a GET
      {"here", "own", true, "POST"},    // 307 keeps the method, on the same host the headers
  };
  for (const auto& row : rows) {
    // Both services keep their requests across rows, so they are emptied to leave only those of
    // this row.
    own.clearRequests();
    other.clearRequests();
    auto request = post(own.baseUrl() + row.path, "a=1");
    request.setHeader("signature", "sig");
    request.setHeader("Cookie", "sessionid=s");
    auto out = sendAndWait(client, request);
    ASSERT_TRUE(out.result.ok()) << row.path;
    EXPECT_EQ((*out.result.object)["where"], row.where) << row.path;
    auto& landed = std::string(row.where) == "own" ? own : other;
    auto requests = landed.requests();
    ASSERT_FALSE(requests.empty()) << row.path;
    // On the same host the service sees two requests, first the redirecting path and then the
    // landing, so the last one is checked.
    const auto& last = requests.back();
    EXPECT_EQ(last.path, "/land") << row.path;
    EXPECT_EQ(last.method, row.method) << row.path;
    EXPECT_EQ(last.header("signature"), row.signed_ ? "sig" : "") << row.path;
    EXPECT_EQ(last.header("Cookie"), row.signed_ ? "sessionid=s" : "") << row.path;
  }
}

}  // namespace
