/*
 * Checks how LoopbackService parks requests on a held path and answers them later: one by one,
 * together, after an unhold or at destruction. Clients send through lq::HTTPClient or through
 * blocking curl calls on their own threads, and the test thread waits until the service reports
 * their requests as held before it releases them. That wait fixes the order of events, since a
 * release sent too early could find nothing to answer. The curl threads write into locals of the
 * test, which are read only after join.
 */
#include <curl/curl.h>
#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "lq/HTTPClient.h"
#include "support/LoopbackService.h"
#include "support/TestEnvironment.h"

namespace {

using lqtest::LoopbackService;

lq::HTTPRequest get(const std::string& url) {
  lq::HTTPRequest r;
  r.method = "GET";
  r.url = url;
  r.timeoutSeconds = 10;
  return r;
}

size_t discard(char*, size_t s, size_t n, void*) {
  // Returning the full size tells curl the bytes were taken; a smaller count would end the
  // transfer with an error.
  return s * n;
}

// A blocking GET on its own thread; the status lands in `status` (0 on a transport failure).
std::thread getOnThread(const std::string& url, long& status) {
  // The url is copied into the thread, but status is a reference: the caller's long must stay
  // alive and in place until join. It is written only after a successful transfer, so the 0 for a
  // failure is the caller's own starting value.
  return std::thread([url, &status] {
    CURL* curl = curl_easy_init();
    curl_easy_setopt(curl, CURLOPT_URL, url.c_str());
    curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, discard);
    // Bounds a transfer that is never answered, so that join cannot wait forever.
    curl_easy_setopt(curl, CURLOPT_TIMEOUT, 20L);
    if (curl_easy_perform(curl) == CURLE_OK) curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &status);
    curl_easy_cleanup(curl);
  });
}

TEST(LoopbackHold, HeldAnswersReachTheClientInTheOrderReleased) {
  // The client runs its transfers on the platform's pool, which runs at least four side by side.
  LoopbackService service;
  service.onJson("mapi/upload", R"({"code":"1"})");
  service.hold("mapi/upload");
  lq::HTTPClient client;
  std::vector<std::string> completed;
  for (const char* slot : {"1", "2", "3"}) {
    client.send(get(service.baseUrl() + "mapi/upload?slot=" + slot), lq::ResponseReader::json(),
                [&completed, slot](const lq::HTTPResult& r) {
                  completed.push_back(std::string(slot) + (r.ok() ? "" : " failed"));
                });
  }
  ASSERT_TRUE(service.waitForHeld("mapi/upload", 3));
  EXPECT_EQ(service.requestCount("mapi/upload"), 3u) << "held requests are recorded on arrival";
  EXPECT_TRUE(completed.empty());

  // Indices count by arrival; find which arrival carried which slot.
  auto requests = service.requests();
  // Transfers run side by side, so slot 3 may arrive before slot 1. A slot that is not found gives
  // requests.size(), an index past the recorded arrivals.
  auto arrivalOf = [&](const std::string& slot) {
    for (size_t i = 0; i < requests.size(); ++i)
      if (requests[i].query.find("slot")->second == slot) return i;
    return requests.size();
  };
  for (const char* slot : {"3", "1", "2"}) {
    ASSERT_TRUE(service.release("mapi/upload", arrivalOf(slot)));
    // Waiting for each completion before the next release is what fixes the order; two answers
    // released together could overtake each other.
    ASSERT_TRUE(lqtest::runUntil([&] { return !completed.empty() && completed.back().substr(0, 1) == slot; }));
  }
  EXPECT_EQ(completed, (std::vector<std::string>{"3", "1", "2"}));

  // A given answer instead of the path's; after unhold, requests pass at once.
  client.send(get(service.baseUrl() + "mapi/upload?slot=4"), lq::ResponseReader::json(),
              [&](const lq::HTTPResult& r) { completed.push_back(r.ok() ? "4" : "4 failed"); });
  ASSERT_TRUE(service.waitForHeld("mapi/upload", 1));
  service.unhold("mapi/upload");
  client.send(get(service.baseUrl() + "mapi/upload?slot=5"), lq::ResponseReader::json(),
              [&](const lq::HTTPResult& r) { completed.push_back(r.ok() ? "5" : "5 failed"); });
  // The fourth entry is slot 5, not slot 4: unhold lets new requests pass but leaves the one
  // already waiting held.
  ASSERT_TRUE(lqtest::runUntil([&] { return completed.size() == 4; }));
  EXPECT_EQ(completed.back(), "5");
  // Slot 4 has index 3 because arrivals 0 to 2 were the first three slots, and releasing them does
  // not renumber later ones. The 500 makes ok() false, hence "4 failed".
  service.release("mapi/upload", 3, LoopbackService::Response{500, "{}"});
  ASSERT_TRUE(lqtest::runUntil([&] { return completed.size() == 5; }));
  EXPECT_EQ(completed.back(), "4 failed");
}

TEST(LoopbackHold, ARequestItsClientGaveUpIsAnsweredWithoutError) {
  LoopbackService service;
  service.onJson("mapi/red_packet", "{}");
  service.hold("mapi/red_packet");
  // A client that aborts its transfer when told to, and closes its connection.
  std::atomic<bool> giveUp{false};
  CURLcode outcome = CURLE_OK;
  std::thread client([&] {
    CURL* curl = curl_easy_init();
    std::string url = service.baseUrl() + "mapi/red_packet";
    curl_easy_setopt(curl, CURLOPT_URL, url.c_str());
    curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, discard);
    // curl calls the transfer callback only when NOPROGRESS is 0.
    curl_easy_setopt(curl, CURLOPT_NOPROGRESS, 0L);
    curl_easy_setopt(curl, CURLOPT_XFERINFODATA, &giveUp);
    // curl_easy_setopt is variadic and cannot convert a closure itself, so the + turns the lambda
    // into a plain function pointer. A nonzero return aborts the transfer with
    // CURLE_ABORTED_BY_CALLBACK.
    curl_easy_setopt(
        curl, CURLOPT_XFERINFOFUNCTION, +[](void* flag, curl_off_t, curl_off_t, curl_off_t, curl_off_t) {
          return static_cast<std::atomic<bool>*>(flag)->load() ? 1 : 0;
        });
    outcome = curl_easy_perform(curl);
    curl_easy_cleanup(curl);
  });
  ASSERT_TRUE(service.waitForHeld("mapi/red_packet", 1));
  giveUp = true;
  client.join();
  EXPECT_EQ(outcome, CURLE_ABORTED_BY_CALLBACK);

  // The client is gone, yet its request still counts as held under index 0, so release returns
  // true.
  EXPECT_TRUE(service.release("mapi/red_packet", 0));
  // The service goes on answering.
  service.unhold("mapi/red_packet");
  long status = 0;
  getOnThread(service.baseUrl() + "mapi/red_packet", status).join();
  EXPECT_EQ(status, 200);
  EXPECT_EQ(service.heldCount("mapi/red_packet"), 0u);
}

TEST(LoopbackHold, SixteenWaitAtOnceAndOneMoreFailsInsteadOfHanging) {
  LoopbackService service;
  service.onJson("mapi/list", "{}");
  service.hold("mapi/list");
  // Sized once and never grown: the threads keep references to the elements, which a reallocation
  // would leave dangling.
  std::vector<long> statuses(LoopbackService::kMaxHeld, 0);
  std::vector<std::thread> clients;
  for (auto& s : statuses) clients.push_back(getOnThread(service.baseUrl() + "mapi/list", s));
  ASSERT_TRUE(service.waitForHeld("mapi/list", LoopbackService::kMaxHeld, 10));

  long extra = 0;
  // This form also catches failures raised on threads other than the test's own. The join sits
  // inside the statement so that the extra request has ended before the macro looks for the
  // failure.
  EXPECT_NONFATAL_FAILURE_ON_ALL_THREADS(getOnThread(service.baseUrl() + "mapi/list", extra).join(),
                                         "more than 16 requests held at once");
  EXPECT_EQ(extra, 503);
  EXPECT_EQ(service.heldCount("mapi/list"), LoopbackService::kMaxHeld);

  EXPECT_NONFATAL_FAILURE(service.release("mapi/list", 99), "no request 99");
  service.releaseAll("mapi/list");
  for (auto& t : clients) t.join();
  EXPECT_EQ(statuses, std::vector<long>(LoopbackService::kMaxHeld, 200));
}

TEST(LoopbackHold, DestructorAnswersWhatIsStillHeldAndReturnsPromptly) {
  std::vector<long> statuses(3, 0);
  std::vector<std::thread> clients;
  auto service = std::make_unique<LoopbackService>();
  service->hold("mapi/order");
  for (auto& s : statuses) clients.push_back(getOnThread(service->baseUrl() + "mapi/order", s));
  ASSERT_TRUE(service->waitForHeld("mapi/order", 3));
  auto start = std::chrono::steady_clock::now();
  // The threads own copies of their urls and do not touch the service object, so it can be
  // destroyed while they wait. They are joined after the clock is read, so only the destructor is
  // timed.
  service.reset();
  double took = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  for (auto& t : clients) t.join();
  EXPECT_LT(took, 2.0) << "a bound, not a measurement: a hang would be seconds";
  EXPECT_EQ(statuses, std::vector<long>(3, 503));
}

}  // namespace
