#pragma once

#include <cstddef>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace lqtest {

// A loopback HTTP service for tests: answers per path and records every request.
// Runs on 127.0.0.1 on an ephemeral port, on its own threads.
class LoopbackService {
 public:
  struct Part {
    std::string name, filename, contentType, content;
  };
  struct Request {
    std::string method, path, body;
    std::multimap<std::string, std::string> headers;  // names as sent
    std::multimap<std::string, std::string> query;
    std::multimap<std::string, std::string> form;       // url-encoded body fields, and multipart text fields
    std::vector<Part> parts;                            // multipart parts
    std::string header(const std::string& name) const;  // case-insensitive, first value
    std::string field(const std::string& name) const;   // form field, first value
    bool hasField(const std::string& name) const;
  };
  struct Response {
    int status = 200;
    std::string body;
    std::string contentType = "application/json";
    std::multimap<std::string, std::string> headers;
    double delaySeconds = 0;  // real time before answering
  };

  LoopbackService();
  ~LoopbackService();
  LoopbackService(const LoopbackService&) = delete;
  LoopbackService& operator=(const LoopbackService&) = delete;

  int port() const;
  // "http://127.0.0.1:<port>/"
  std::string baseUrl() const;

  // The answer for a path (any method); later calls replace earlier ones. Unknown paths get 404.
  void on(const std::string& path, Response response);
  void onJson(const std::string& path, const std::string& json) { on(path, Response{200, json}); }
  // A sequence of answers for a path, one per request; the last repeats.
  void onSequence(const std::string& path, std::vector<Response> responses);

  std::vector<Request> requests() const;
  size_t requestCount() const;
  size_t requestCount(const std::string& path) const;
  // The requests that arrived at the path (with or without its leading "/"), in order.
  std::vector<Request> requestsTo(const std::string& path) const;
  // Waits (running the main loop) until `count` requests have arrived or the bound passes.
  bool waitForRequests(size_t count, double seconds = 5.0) const;
  void clearRequests();

  // Held answers, for replies in an order the test chooses. Requests to a held path are recorded
  // when they arrive and then wait; release answers them one by one. Up to kMaxHeld requests may
  // wait at once (one more fails the test and is answered 503 at once); the destructor answers
  // whatever still waits with 503.
  static constexpr size_t kMaxHeld = 16;
  void hold(const std::string& path);
  // Later requests to the path are answered at once; those waiting still wait for release.
  void unhold(const std::string& path);
  // The requests of the path waiting now.
  size_t heldCount(const std::string& path) const;
  // Waits (running the main loop) until `count` requests of the path wait or the bound passes.
  bool waitForHeld(const std::string& path, size_t count, double seconds = 5.0) const;
  // Answers the index-th request held on the path (counting by arrival, from 0, released ones
  // included) with the path's answer at this moment, or with `answer`. False, and a test failure,
  // when there is no such request waiting.
  bool release(const std::string& path, size_t index, std::optional<Response> answer = std::nullopt);
  // Answers every request of the path still waiting, in arrival order.
  void releaseAll(const std::string& path);

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace lqtest
