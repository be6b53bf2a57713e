#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <optional>
#include <string>

#include "kit/core/Error.h"
#include "lq/HTTPRequest.h"

namespace lq {

// The outcome of one request. Exactly one of error and a read answer: on success `object` holds
// the parsed JSON (JSON reader) and `response.body` the bytes.
struct HTTPResult {
  std::optional<kit::Error> error;
  HTTPResponse response;
  std::shared_ptr<const nlohmann::json> object;

  bool ok() const { return !error.has_value(); }
};

// Progress of a streamed download. The total is absent when the server does not say it; the
// fraction is then indeterminate (nothing), never negative or NaN.
struct DownloadProgress {
  int64_t bytesWritten = 0;  // in this chunk
  int64_t totalBytesRead = 0;
  std::optional<int64_t> totalBytesExpected;
  std::optional<double> fractionCompleted() const;
};

// The HTTP client on libcurl. Each client is one operation queue: requests run on the platform's
// background pool (several at a time), completions are posted to the main loop. TLS certificates
// and host names are verified. Transport failures become the platform's URL-loading errors:
// -1001 time-out, -1003 unknown host, -1004 cannot connect, -1005 connection lost, -1011 bad
// status, -1016 unaccepted media type, -1017 unreadable body, -1200 TLS failure, -999 cancelled,
// -1002 an address that is not http or https, -1103 a body past the request's limit (counted
// decoded; what it held is freed). Up to five redirects are followed; one to another host
// carries no signature, cookie or credentials.
class HTTPClient {
 public:
  using Completion = std::function<void(const HTTPResult&)>;
  using Progress = std::function<void(const DownloadProgress&)>;

  HTTPClient();
  ~HTTPClient();
  HTTPClient(const HTTPClient&) = delete;
  HTTPClient& operator=(const HTTPClient&) = delete;

  // Queues the request; the completion runs on the main loop unless the request was cancelled.
  void send(HTTPRequest request, const ResponseReader& reader, Completion completion);
  // Streams the body into a file (written beside it, then renamed; a failed download leaves no
  // file). Progress runs on the main loop; the completion's body is empty. The request's time-out
  // applies to connecting and to a stalled transfer, not to the whole download.
  void download(HTTPRequest request, const std::string& filePath, Progress progress, Completion completion);

  // True while a request of this client is queued or running.
  bool isLoading() const;
  size_t operationCount() const;
  // Cancels every queued or running request; their completions never run.
  void cancel();

  // Runs the request on the calling thread and returns its outcome: the blocking read of an
  // address for work that is already on a background queue. Never call it on the main thread.
  static HTTPResult sendSynchronously(const HTTPRequest& request, const ResponseReader& reader);

  // Reads an answer the way the client does (status, media type, JSON) – also for tests.
  static HTTPResult read(HTTPResponse response, const ResponseReader& reader);

 private:
  struct State;
  std::shared_ptr<State> state_;
};

}  // namespace lq
