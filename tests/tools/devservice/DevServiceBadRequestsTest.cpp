// Bad requests get the error envelope, and the service answers the next request as before.
#include <httplib.h>

#include "devservice/Signature.h"
#include "tools/devservice/DevServiceFixture.h"

namespace devtest {
namespace {

using BadRequests = DevServiceTest;

// The signature of a body as the request road makes it: over the form's keys; a multipart body
// over no keys.
std::string signatureFor(const std::vector<std::string>& keys) {
  // Only the names of the fields enter the signature, not their values: post_id=abc and post_id=-5
  // are signed alike.
  return devservice::signature::md5(devservice::signature::source(lqtest::kSigningKey, keys));
}

TEST_F(BadRequests, EachGetsTheErrorEnvelopeAndTheServiceGoesOn) {
  const std::string boundary = "----b0undary";
  // Builds one part of a multipart body. An empty filename gives a plain field without a content
  // type. The closing boundary is not added here; each complete case appends it, and the broken
  // one leaves it out.
  auto part = [&](const std::string& name, const std::string& filename, const std::string& bytes) {
    std::string p = "--" + boundary + "\r\nContent-Disposition: form-data; name=\"" + name + "\"";
    if (!filename.empty()) p += "; filename=\"" + filename + "\"\r\nContent-Type: image/jpeg";
    return p + "\r\n\r\n" + bytes + "\r\n";
  };
  const std::string multipart = "multipart/form-data; boundary=" + boundary;
  const std::string form = "application/x-www-form-urlencoded";
  // The keys must match the fields in the body, so that a request is refused for the fault its
  // name tells and not for its signature. The large upload starts with the bytes of a JPEG and
  // goes on with 21 * 1024 * 1024 = 22,020,096 filler bytes, which puts it over the limit by size.
  struct Case {
    const char* name;
    std::string path, body, contentType;
    std::vector<std::string> keys;
    std::string cookie;
  } cases[] = {
      {"unknown path", "mapi/no_such_thing", "a=1", form, {"a"}, ""},
      {"missing field", "mapi/get_post_info", "api_ver=2.3", form, {"api_ver"}, ""},
      {"wrongly typed field", "mapi/get_post_info", "post_id=abc", form, {"post_id"}, ""},
      {"number too large", "mapi/get_post_info", "post_id=99999999999999999999999", form, {"post_id"}, ""},
      {"no such post", "mapi/get_post_info", "post_id=-5", form, {"post_id"}, ""},
      {"body that is no form", "mapi/get_post_info", "{\"post_id\":1}", "application/json", {}, ""},
      {"broken multipart", "mapi/postimage", "--" + boundary + "\r\nContent-Disposition: form-da", multipart, {}, ""},
      {"upload that is no picture",
       "mapi/postimage",
       part("image", "a.jpg", "GIF89a not really") + "--" + boundary + "--\r\n",
       multipart,
       {},
       ""},
      {"upload without its file part",
       "mapi/postimage",
       part("md5", "", "abc") + "--" + boundary + "--\r\n",
       multipart,
       {},
       ""},
      {"upload over 20 MB",
       "mapi/postimage",
       part("image", "big.jpg", "\xff\xd8\xff" + std::string(21 * 1024 * 1024, 'x')) + "--" + boundary + "--\r\n",
       multipart,
       {},
       ""},
      {"broken cookie",
       "mapi/get_hot_post_list",
       "page_index=0",
       form,
       {"page_index"},
       "sessionid=\"; DROP TABLE users"},
      {"cookie without a session", "mapi/get_hot_post_list", "page_index=0", form, {"page_index"}, "lang=zh"},
      {"page index of a comment list no number",
       "mapi/get_comments",
       "post_id=1&page_index=x",
       form,
       {"post_id", "page_index"},
       ""},
      {"page index no number", "mapi/get_hot_shows", "page_index=1e9", form, {"page_index"}, ""},
  };
  httplib::Client client("127.0.0.1", server.port());
  // Thirty seconds each way leave time for the large upload.
  client.set_read_timeout(30, 0);
  client.set_write_timeout(30, 0);
  for (const auto& c : cases) {
    httplib::Headers headers = {{"signature", signatureFor(c.keys)}};
    // An empty cookie means that no header is sent at all, which differs from sending an empty
    // one.
    if (!c.cookie.empty()) headers.emplace("Cookie", c.cookie);
    auto res = client.Post(("/" + c.path).c_str(), headers, c.body, c.contentType.c_str());
    // No result means the connection failed or was dropped; a bad request must still be answered.
    ASSERT_TRUE(res) << c.name;
    // Errors travel in the envelope's code, so the HTTP status stays 200 even for an unknown path.
    EXPECT_EQ(res->status, 200) << c.name;
    // With exceptions turned off, a body that is not JSON gives a discarded value, and the next
    // check fails with the case's name.
    json answer = json::parse(res->body, nullptr, false);
    ASSERT_TRUE(answer.is_object()) << c.name << ": " << res->body.substr(0, 200);
    std::string code = answer.value("code", "");
    EXPECT_NE(code, "1") << c.name;
    // The code must not be one of these either, so a bad request is not mistaken for one of those
    // answers; 1000, for instance, is what a request without a session gets.
    for (const char* prompt : {"1000", "1001", "1002", "1004", "1013"}) EXPECT_NE(code, prompt) << c.name;
    EXPECT_FALSE(answer.value("msg", "").empty()) << c.name;
    EXPECT_FALSE(answer.value("message", "").empty()) << c.name;

    // A valid request after each case shows that the fault did not stop the service or spoil its
    // data: a full page of 12 posts must come back.
    auto next = send("mapi/get_hot_post_list", {{"page_index", 0}, {"page_size", 12}});
    EXPECT_EQ(codeOf(next), "1") << "after " << c.name;
    EXPECT_EQ(next.response["content"].size(), 12u) << "after " << c.name;
  }
  // Quotes and SQL in texts are stored and found as text.
  login();
  // Holds both kinds of quotes, an SQL statement with a comment, and the two wildcards of LIKE, so
  // one post serves both searches below.
  const std::string text = "it's \"quoted\" '); DELETE FROM posts; -- 100%_";
  auto created = send("mapi/new_post", {{"post_content", text}, {"images", "p11"}});
  ASSERT_EQ(created.successes, 1) << created.response.dump();
  auto found =
      send("mapi/search", {{"search_key", "'); DELETE"}, {"pool", "post"}, {"page_index", 0}, {"page_size", 12}});
  // The search key itself contains a quote and a bracket, so it must reach the query as plain text
  // to find the post.
  ASSERT_EQ(found.response["content"]["sqs"].size(), 1u) << found.response.dump();
  EXPECT_EQ(found.response["content"]["sqs"][0]["post_content"], text);
  // Taken as wildcards, these two characters would match every text that is not empty; one hit
  // means they were searched for literally.
  auto percent = send("mapi/search", {{"search_key", "%_"}, {"pool", "post"}, {"page_index", 0}, {"page_size", 12}});
  EXPECT_EQ(percent.response["content"]["sqs"].size(), 1u) << "% and _ are no wildcards";
}

}  // namespace
}  // namespace devtest
