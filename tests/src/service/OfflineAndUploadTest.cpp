/*
 * Runs the network service against a loopback server, first for reads answered from stored answers
 * while offline, then for picture uploads with their retries. A request is set up on the service
 * object, started with two blocks that fill an Outcome, and waited for before the server's
 * recorded requests are examined. Each offline test first sends while online, so that an answer
 * could be stored, and then goes offline. The upload tests count requests to tell a retry from a
 * single attempt.
 */
#include "lq/data/DiskCache.h"
#include "support/ServiceFixture.h"

namespace svc {
namespace {

class OfflineTest : public ServiceTest {
 protected:
  // Builds a new service for each request, so an offline answer cannot come from state left in the
  // service object. The secure flag chooses the pay call, which goes to the secure base.
  Outcome send(const std::string& path, const json& params = json::object(), bool secure = false) {
    auto s = makeService();
    s->query()["requestMethod"] = path;
    s->queryDictionary() = params;
    Outcome o;
    if (secure) {
      s->payToSeriviceWithSuccess(onSuccess(o), onFailure(o));
    } else {
      s->sendToSeriviceWithSuccess(onSuccess(o), onFailure(o));
    }
    // The blocks write into the local outcome, so the request has to be over before the function
    // returns.
    wait(o);
    return o;
  }
};

TEST_F(OfflineTest, ReadWithAStoredSuccessfulAnswerIsAnsweredOffline) {
  service.onJson("mapi/get_post_info", R"({"code":"1","content":{"post_id":7}})");
  send("mapi/get_post_info", {{"post_id", 7}, {"a", "b"}});
  setOffline();
  auto o = send("mapi/get_post_info", {{"a", "b"}, {"post_id", 7}});  // same contents, other order
  EXPECT_EQ(o.successes, 1);
  EXPECT_EQ(o.path, "mapi/get_post_info");
  EXPECT_EQ(o.response["content"]["post_id"], 7);
  // The one request counted is the one sent while online.
  EXPECT_EQ(service.requestCount(), 1u) << "nothing is sent offline";

  // Another selected city is another request: nothing stored for it.
  gdm().setUser_selected_city("上海");
  auto other = send("mapi/get_post_info", {{"a", "b"}, {"post_id", 7}});
  EXPECT_EQ(other.error.value_or(kit::Error{}).code, kit::url_error::kNotConnectedToInternet);
}

TEST_F(OfflineTest, OnlyAStoredCodeOneAnswersAndEverythingElseIsNotConnected) {
  service.onJson("mapi/get_comments", R"({"code":1000,"msg":"login"})");
  service.onJson("mapi/create_comment", R"({"code":"1"})");
  service.onJson("secure/api/get_order_list", R"({"code":"1"})");
  // These three put each kind of answer within reach before going offline: a read with an error
  // code, a write, and a request to the secure base. The last two got code 1 and still must not be
  // answered offline.
  send("mapi/get_comments");
  send("mapi/create_comment");
  send("api/get_order_list", json::object(), true);
  setOffline();
  struct Row {
    const char* name;
    std::string path;
    bool secure;
  } rows[] = {
      {"read with a stored error answer", "mapi/get_comments", false},
      {"write", "mapi/create_comment", false},
      {"secure base", "api/get_order_list", true},
      {"read with nothing stored", "mapi/get_feeds", false},
      {"path missing from the table", "mapi/unknown", false},
  };
  for (const auto& row : rows) {
    auto o = send(row.path, json::object(), row.secure);
    EXPECT_EQ(o.successes, 0) << row.name;
    EXPECT_EQ(o.failures, 1) << row.name;
    EXPECT_EQ(o.error.value_or(kit::Error{}),
              (kit::Error{kit::kURLErrorDomain, kit::url_error::kNotConnectedToInternet}))
        << row.name;
    EXPECT_TRUE(o.response.is_null()) << row.name;
  }
  // Still the three online requests, so none of the five rows reached the server.
  EXPECT_EQ(service.requestCount(), 3u);
}

TEST_F(OfflineTest, LogoutClearsTheOfflineAnswers) {
  service.onJson("mapi/get_feeds", R"({"code":"1","content":[]})");
  send("mapi/get_feeds");
  gdm().loginOut();
  setOffline();
  EXPECT_EQ(send("mapi/get_feeds").failures, 1);
}

TEST_F(OfflineTest, AnswerNestedPastTheLimitFailsAndIsNotStored) {
  // The content is 5000 arrays, one inside the other. It is well-formed JSON, so the failure comes
  // from its depth alone.
  const std::string deep = std::string(5000, '[') + std::string(5000, ']');
  service.onJson("mapi/get_feeds", R"({"code":"1","content":)" + deep + "}");
  auto o = send("mapi/get_feeds");
  EXPECT_EQ(o.failures, 1);
  EXPECT_EQ(o.error.value_or(kit::Error{}).code, kit::url_error::kCannotParseResponse);
  setOffline();
  // The failed answer must not have been stored: offline it would otherwise be found, while here
  // the request ends as not connected.
  EXPECT_EQ(send("mapi/get_feeds").error.value_or(kit::Error{}).code, kit::url_error::kNotConnectedToInternet);
}

TEST_F(OfflineTest, AnErrorAnswerNeverReplacesTheStoredGoodOne) {
  // A good answer is followed by two with other codes. Both fail and leave the stored one in
  // place, so offline the first answer comes back.
  service.onSequence("mapi/get_feeds", {{200, R"({"code":"1","content":["good"]})"},
                                        {200, R"({"code":"1000","msg":"busy"})"},
                                        {200, R"({"code":"0"})"}});
  EXPECT_EQ(send("mapi/get_feeds").successes, 1);
  EXPECT_EQ(send("mapi/get_feeds").failures, 1);
  EXPECT_EQ(send("mapi/get_feeds").failures, 1);
  setOffline();
  auto o = send("mapi/get_feeds");
  EXPECT_EQ(o.successes, 1);
  EXPECT_EQ(o.response["content"][0], "good");
}

TEST_F(OfflineTest, AParameterTextCannotPassForFurtherParameters) {
  // Keys are sorted, and keys and values are percent-encoded. Unencoded, the single value
  // "1&page_size=50" would give the same text as the two parameters in the next check, and the two
  // requests could share one stored answer.
  EXPECT_EQ(VZBaseNetService::appendDictionaryParam({{"page", "1&page_size=50"}, {"a%", "="}}),
            "a%25=%3D&page=1%26page_size%3D50&");
  EXPECT_EQ(VZBaseNetService::appendDictionaryParam({{"page", "1"}, {"page_size", "50"}}), "page=1&page_size=50&");
  service.onJson("mapi/get_feeds", R"({"code":"1","content":["50 a page"]})");
  send("mapi/get_feeds", {{"page", "1"}, {"page_size", "50"}});
  setOffline();
  // Only the two-parameter request has a stored answer, so this one has to end as not connected.
  auto forged = send("mapi/get_feeds", {{"page", "1&page_size=50"}});
  EXPECT_EQ(forged.error.value_or(kit::Error{}).code, kit::url_error::kNotConnectedToInternet);
  EXPECT_EQ(send("mapi/get_feeds", {{"page", "1"}, {"page_size", "50"}}).successes, 1);
}

class UploadTest : public ServiceTest {
 protected:
  std::shared_ptr<VZBaseNetService> uploader() {
    auto s = makeService();
    s->query()["requestMethod"] = "mapi/postimage";
    // The length is passed because the bytes end in a zero, where a plain C string would stop: two
    // bytes, four letters and the zero make 7.
    s->setImageDataForUpLoading(std::string("\xff\xd8jpeg\x00", 7));
    return s;
  }
};

TEST_F(UploadTest, SendsTheImagePartsAndSignature) {
  gdm().setUserId("42");
  service.onJson("mapi/postimage", R"({"code":"1","content":{"imageid":"i"}})");
  auto s = uploader();
  Outcome o;
  s->sendImageRequestWithSuccess(onSuccess(o), onFailure(o));
  wait(o);
  EXPECT_EQ(o.successes, 1);
  // at() throws if no request was recorded, instead of reading past the end.
  auto r = service.requests().at(0);
  EXPECT_EQ(r.field("user_id"), "42");
  // The digest covers the picture bytes, including the zero at the end.
  EXPECT_EQ(r.field("md5"), referenceMd5(std::string("\xff\xd8jpeg\x00", 7)));
  EXPECT_EQ(r.field("api_ver"), "2.3");
  EXPECT_FALSE(r.field("lq_dt").empty());
  EXPECT_FALSE(r.hasField("geoID"));
  EXPECT_EQ(r.header("signature"), referenceMd5(std::string(kKey) + kKey));
  // Only the start is compared, since the boundary after it is not fixed.
  EXPECT_EQ(r.header("Content-Type").rfind("multipart/form-data; boundary=", 0), 0u);
  auto image = std::find_if(r.parts.begin(), r.parts.end(), [](const auto& p) { return p.name == "image"; });
  // Stops the test here if the part is missing, because the lines below dereference the iterator.
  ASSERT_NE(image, r.parts.end());
  EXPECT_EQ(image->contentType, "image/jpeg");
  // Needs a name of at least four characters: with a shorter one the subtraction wraps around and
  // substr throws.
  EXPECT_EQ(image->filename.substr(image->filename.size() - 4), ".jpg");
  EXPECT_EQ(image->content, std::string("\xff\xd8jpeg\x00", 7));
  EXPECT_EQ(s->imageDataForUpLoading().size(), 7u) << "the bytes stay";
}

TEST_F(UploadTest, RetriesUntilSuccessOrTheLastAttempt) {
  const lqtest::LoopbackService::Response fail{200, R"({"code":"2001","msg":"busy"})"};
  // The fifth answer differs by its "n", which shows that the report carries the last attempt's
  // answer and not an earlier one.
  service.onSequence("mapi/postimage", {fail, fail, fail, fail, {200, R"({"code":"2001","n":5})"}});
  auto s = uploader();
  Outcome o;
  s->sendImageRequestWithSuccess(onSuccess(o), onFailure(o), 5);
  wait(o);
  EXPECT_FALSE(s->isLoading()) << "no attempt after the report";
  EXPECT_EQ(service.requestCount(), 5u);
  EXPECT_EQ(o.failures, 1);
  EXPECT_EQ(o.successes, 0);
  // A server error has the request method as its domain and the answer's code, here the text
  // "2001", as its number.
  EXPECT_EQ(o.error.value_or(kit::Error{}), (kit::Error{"mapi/postimage", 2001}));
  EXPECT_EQ(o.response["n"], 5) << "the fifth answer";

  service.clearRequests();
  // Up to five attempts are allowed, but the first success ends them after two.
  service.onSequence("mapi/postimage", {fail, {200, R"({"code":"1"})"}});
  auto again = uploader();
  Outcome ok;
  again->sendImageRequestWithSuccess(onSuccess(ok), onFailure(ok), 5);
  wait(ok);
  EXPECT_FALSE(again->isLoading());
  EXPECT_EQ(service.requestCount(), 2u);
  EXPECT_EQ(ok.successes, 1);
  EXPECT_EQ(ok.failures, 0);
  EXPECT_EQ(ok.path, "mapi/postimage");
}

// A slow service may store a picture whose attempt timed out: trying again would store it twice.
TEST_F(UploadTest, AnAttemptThatTimedOutIsNotMadeAgain) {
  kit::Settings::shared().setForTests("request_timeout", 0.3);
  // The answer takes 1.0 second against a timeout of 0.3, so the attempt is given up while the
  // server is still busy.
  service.on("mapi/postimage", {200, R"({"code":"1"})", "application/json", {}, 1.0});
  auto s = uploader();
  Outcome o;
  s->sendImageRequestWithSuccess(onSuccess(o), onFailure(o), 5);
  wait(o);
  EXPECT_EQ(o.failures, 1);
  EXPECT_EQ(o.error.value_or(kit::Error{}).code, kit::url_error::kTimedOut);
  // Four attempts were left, yet only one request was made.
  EXPECT_EQ(service.requestCount(), 1u);
}

TEST_F(UploadTest, PostVariantAndNoUserIdAndNoNetworkCheck) {
  setOffline();  // uploads do not ask the session about the network
  service.onJson("mapi/upload_form", R"({"code":"1"})");
  auto s = makeService();
  s->query()["requestMethod"] = "mapi/upload_form";
  s->postQuery()["kind"] = "cert";
  s->setImageDataForUpLoading("jpeg");
  Outcome o;
  s->sendPostRequestWithSuccess(onSuccess(o), onFailure(o));
  wait(o);
  EXPECT_EQ(o.successes, 1);
  auto r = service.requests().at(0);
  EXPECT_EQ(r.field("kind"), "cert");
  // Here no user id was set, so the field is left out instead of being sent empty.
  EXPECT_FALSE(r.hasField("user_id")) << "no usable user id";
  EXPECT_EQ(r.field("md5"), referenceMd5("jpeg"));
  EXPECT_EQ(s->postQuery()["kind"], "cert") << "the fields stay";
}

TEST_F(UploadTest, ZeroAttemptsSendNothing) {
  auto s = uploader();
  Outcome o;
  s->sendImageRequestWithSuccess(onSuccess(o), onFailure(o), 0);
  wait(o);
  // With no attempts allowed the failure block still runs, so a caller waiting for either block is
  // not left hanging.
  EXPECT_EQ(o.failures, 1);
  EXPECT_EQ(service.requestCount(), 0u);
  // The query is emptied even then, so another upload on this service needs its requestMethod set
  // again.
  EXPECT_TRUE(s->query().empty());
}

TEST_F(UploadTest, EachUploadReportsItsOwnLastError) {
  service.onJson("mapi/postimage", R"({"code":"2001"})");
  auto s = uploader();
  Outcome first;
  s->sendImageRequestWithSuccess(onSuccess(first), onFailure(first), 1);
  wait(first);
  // The next upload fails in transport: it reports that, not the earlier server error.
  service.on("mapi/postimage", {500, "{}"});
  s->query()["requestMethod"] = "mapi/postimage";
  Outcome second;
  s->sendImageRequestWithSuccess(onSuccess(second), onFailure(second), 2);
  wait(second);
  EXPECT_EQ(second.error.value_or(kit::Error{}).code, kit::url_error::kBadServerResponse);
  // A transport failure has no answer to hand over. Anything but null here would be left from the
  // first upload, whose error was 2001.
  EXPECT_TRUE(second.response.is_null());
}

TEST_F(UploadTest, EveryAttemptSendsThePictureItsUploadStartedWith) {
  // Two uploads on one service: the first one's retry must not pick up the second's picture.
  const lqtest::LoopbackService::Response fail{200, R"({"code":"2001"})"};
  // Whichever request arrives first is refused. The second answer serves all later ones, so the
  // two uploads together need three requests.
  service.onSequence("mapi/postimage", {fail, {200, R"({"code":"1"})"}});
  auto s = uploader();
  s->setImageDataForUpLoading("first");
  Outcome first, second;
  s->sendImageRequestWithSuccess(onSuccess(first), onFailure(first), 2);
  s->query()["requestMethod"] = "mapi/postimage";
  // Replaces the picture on the shared service while the first upload is still under way.
  s->setImageDataForUpLoading("second");
  s->sendImageRequestWithSuccess(onSuccess(second), onFailure(second), 2);
  // Both outcomes have to be done before leaving, as the blocks refer to locals of this test.
  ASSERT_TRUE(lqtest::runUntil([&] { return first.done() && second.done(); }, 10));
  auto imageOf = [](const lqtest::LoopbackService::Request& r) {
    for (const auto& part : r.parts)
      if (part.name == "image") return part.content;
    // A request without an image part counts as an empty picture, which equals neither "first" nor
    // "second".
    return std::string();
  };
  const auto requests = service.requests();
  ASSERT_EQ(requests.size(), 3u);
  // The first request to arrive was refused; its upload's retry carries the same picture.
  const std::string refused = imageOf(requests[0]);
  int sent = 0;
  for (const auto& r : requests)
    if (imageOf(r) == refused) {
      ++sent;
      EXPECT_EQ(r.field("md5"), referenceMd5(refused));
    }
  // The refused request and its retry. A retry that took the other upload's picture would leave
  // only one match.
  EXPECT_EQ(sent, 2);
  EXPECT_EQ(first.successes + second.successes, 2);
}

}  // namespace
}  // namespace svc
