#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "kit/core/Error.h"
#include "kit/core/RunLoop.h"
#include "kit/stores/FileSystem.h"
#include "kit/stores/Sandbox.h"
#include "lq/HTTPClient.h"
#include "support/LoopbackService.h"
#include "support/TestEnvironment.h"

namespace {

using nlohmann::json;

TEST(FormWriter, WritesSortedEscapedPairs) {
  struct Row {
    const char* name;
    json params;
    std::string body;
  } rows[] = {
      {"sorted, case-sensitive", {{"b", "2"}, {"a", "1"}, {"Z", "0"}, {"_", "u"}}, "Z=0&_=u&a=1&b=2"},
      {"escaping set", {{"k", "a b&c=d/e?f-g.h_i~j+k"}}, "k=a%20b%26c%3Dd/e?f-g.h_i~j%2Bk"},
      {"utf-8", {{"city", "北京"}}, "city=%E5%8C%97%E4%BA%AC"},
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
  EXPECT_EQ(lq::form::escapeURL("http://h/a%20b"), "http://h/a%20b");
  EXPECT_EQ(lq::form::appendQuery("http://h/p", {{"b", 2}, {"a", 1}}), "http://h/p?a=1&b=2");
}

TEST(DownloadProgressTest, UnknownLengthIsIndeterminate) {
  lq::DownloadProgress p;
  p.totalBytesRead = 10;
  EXPECT_FALSE(p.fractionCompleted().has_value());
  p.totalBytesExpected = 0;
  EXPECT_FALSE(p.fractionCompleted().has_value());
  p.totalBytesExpected = 40;
  EXPECT_DOUBLE_EQ(*p.fractionCompleted(), 0.25);
}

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
  EXPECT_FALSE(client.isLoading());
  auto r = service.requests().at(0);
  EXPECT_EQ(r.method, "POST");
  EXPECT_EQ(r.header("signature"), "abc");
  EXPECT_EQ(r.field("b"), "北");
}

TEST(HTTPClient, TransportFailuresBecomeURLErrors) {
  lqtest::LoopbackService service;
  service.on("status500", {500, R"({"code":"1"})"});
  service.on("html", {200, "<html/>", "text/html"});
  service.on("notjson", {200, "not json", "application/json"});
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
  request.setHeader("Content-Type", writer.contentType());
  lq::HTTPClient client;
  ASSERT_TRUE(sendAndWait(client, request).result.ok());
  auto r = service.requests().at(0);
  EXPECT_EQ(r.field("md5"), "abc");
  ASSERT_EQ(r.parts.size(), 2u);
  auto image = std::find_if(r.parts.begin(), r.parts.end(), [](const auto& p) { return p.name == "image"; });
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
  lqtest::runUntil([&] { return progress.back().totalBytesRead == int64_t(payload.size()); }, 2);
  EXPECT_EQ(progress.back().totalBytesRead, int64_t(payload.size()));
  EXPECT_DOUBLE_EQ(progress.back().fractionCompleted().value_or(-1), 1.0);

  result.reset();
  request.url = service.baseUrl() + "missing.zip";
  const std::string missing = kit::fs::join(kit::Sandbox::tmp(), "dl/missing.zip");
  client.download(request, missing, nullptr, [&](const lq::HTTPResult& r) { result = r; });
  ASSERT_TRUE(lqtest::runUntil([&] { return result.has_value(); }, 10));
  EXPECT_EQ(result->error.value_or(kit::Error{}).code, kit::url_error::kBadServerResponse);
  EXPECT_FALSE(kit::fs::exists(missing));
  EXPECT_FALSE(kit::fs::exists(missing + ".download"));
}

}  // namespace
