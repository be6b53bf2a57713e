/*
 * Sends one form POST through curl to a LoopbackService and compares both ends: the JSON the
 * client gets back, and what the service recorded of the request.
 */
#include <curl/curl.h>
#include <gtest/gtest.h>

#include "support/LoopbackService.h"

namespace {

// curl may hand over the body in several pieces, so each is appended.
size_t collect(char* p, size_t s, size_t n, void* out) {
  static_cast<std::string*>(out)->append(p, s * n);
  return s * n;
}

TEST(LoopbackService, RoundTripRecordsEverything) {
  lqtest::LoopbackService service;
  service.onJson("mapi/get_post_info", R"({"code":"1","content":{}})");

  CURL* curl = curl_easy_init();
  std::string url = service.baseUrl() + "mapi/get_post_info?x=1";
  std::string body;
  curl_slist* headers = nullptr;
  headers = curl_slist_append(headers, "signature: abc");
  headers = curl_slist_append(headers, "Content-Type: application/x-www-form-urlencoded; charset=UTF-8");
  curl_easy_setopt(curl, CURLOPT_URL, url.c_str());
  curl_easy_setopt(curl, CURLOPT_HTTPHEADER, headers);
  // Setting the fields makes the request a POST. %E7%BE%8E is the UTF-8 form of 美, so the check on
  // "name" shows that the service decodes percent escapes.
  curl_easy_setopt(curl, CURLOPT_POSTFIELDS, "post_id=7&name=%E7%BE%8E");
  curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, collect);
  curl_easy_setopt(curl, CURLOPT_WRITEDATA, &body);
  ASSERT_EQ(curl_easy_perform(curl), CURLE_OK);
  long status = 0;
  curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &status);
  curl_slist_free_all(headers);
  curl_easy_cleanup(curl);

  EXPECT_EQ(status, 200);
  EXPECT_EQ(body, R"({"code":"1","content":{}})");
  ASSERT_EQ(service.requestCount(), 1u);
  auto r = service.requests()[0];
  EXPECT_EQ(r.method, "POST");
  EXPECT_EQ(r.path, "/mapi/get_post_info");
  // Sent as "signature" and looked up as "Signature": the lookup ignores case.
  EXPECT_EQ(r.header("Signature"), "abc");
  EXPECT_EQ(r.query.find("x")->second, "1");
  EXPECT_EQ(r.field("post_id"), "7");
  EXPECT_EQ(r.field("name"), "美");
  EXPECT_EQ(service.requestCount("mapi/unknown"), 0u);
}

}  // namespace
