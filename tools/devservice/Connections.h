#pragma once

// The service's connections: what a client may cost before a handler runs. Internal to the service.

#include <httplib.h>

#include <cstddef>
#include <functional>
#include <memory>
#include <string>

namespace devservice {

// The bounds of one request and of the connections that carry them.
struct ConnectionLimits {
  size_t headBytes = 64 * 1024;                   // request line and header lines together
  size_t headLines = 100;                         // header lines
  double headSeconds = 10;                        // from a head's first byte to its blank line
  double idleSeconds = 5;                         // a kept-alive connection waiting for its next request
  size_t bodyBytes = 0;                           // a body's bytes as sent (chunked or not)
  double bodySeconds = 60;                        // from a body's being let in to its last byte
  double bodyGraceSeconds = 5;                    // after these, a body comes at bodyRate at least
  double bodyRate = 16 * 1024;                    // bytes a second
  size_t gatherBytes = size_t{96} * 1024 * 1024;  // claimed by the bodies to come, all together
  size_t clientBytes = size_t{48} * 1024 * 1024;  // claimed by the bodies from one client address
  size_t formBytes = 256 * 1024;                  // an url-encoded form
  size_t workers = 8;
  // The lane (setLane): requests that may take long are served by workers of their own, with
  // this many waiting at most, so that they never hold the workers of the others; one client
  // address has laneShare of them on the lane at most, served or waiting.
  size_t laneWorkers = 2;
  size_t laneQueue = 16;
  size_t laneShare = 8;
  // Open connections: a new one past them is read first, then closes another (a head begun and
  // stalled before an idle connection, each the one heard from longest ago).
  size_t connections = 512;
  size_t requestsPerConnection = 1000;
};

// An HTTP server whose workers only ever run requests that have arrived whole: one thread gathers
// the heads and bodies of every connection, kept-alive ones included, with deadlines, a least
// rate and size bounds, so that slow or idle clients hold no worker. A head past its bounds is
// answered 431 (too large) or closed (too slow); a head whose body's length two readers could
// read differently (lengths that differ, a length with chunked framing, a coding after or in
// place of chunked, a folded line, a CR or LF alone), or whose length or a chunk's size is past
// 2^64 - 1, is answered 400 (501 for a coding before chunked); a body past the limit is not read
// (the worker answers it and closes); a compressed request body is refused (415). A body to
// come claims its bytes from its head to its answer: past gatherBytes it waits for room, neither
// read nor timed while it waits; past its client address's clientBytes the client is given the
// crowded answer at once and the body is read to its end and dropped.
//
// A GET with one Range header of one plain range ("bytes=a-b", "bytes=a-" or "bytes=-n", percent
// escapes decoded) whose first byte lies in a 200 answer's body is answered 206 with that part of
// it (the last byte cut to the body's end), one whose first byte lies past it 416; any other Range
// (several ranges, several headers, anything else) is left out and the whole body answered. No
// answer is ever built of several ranges. The server's post-routing handler is this server's own.
class ConnectionServer : public httplib::Server {
 public:
  explicit ConnectionServer(ConnectionLimits limits);
  ~ConnectionServer() override;
  ConnectionServer(const ConnectionServer&) = delete;
  ConnectionServer& operator=(const ConnectionServer&) = delete;

  // Starts the head gatherer and the workers; call before listen_after_bind().
  void begin();
  // Closes every connection and joins the threads; call after stop().
  void end();

  const ConnectionLimits& limits() const;

  // The answer (200, with this body) to a body past its client address's share; without one it
  // is 503 with no body. A request the lane has no room for is answered 503 with the same body.
  // Call before begin().
  void setCrowdedAnswer(const std::string& contentType, const std::string& body);

  // Requests for which `takes` (the method, and the path as the handlers see it, escapes decoded)
  // is true go to the lane's workers instead of the others; past laneQueue waiting, or past
  // laneShare on the lane from the same client address, they are answered 503 at once and their
  // connection closed. `takes` runs on the thread that gathers every request: it must be quick.
  // Call before begin().
  void setLane(std::function<bool(const std::string& method, const std::string& path)> takes);
  // Whether the request this thread serves is served on the lane.
  static bool onLane();

  // The connection of the request this thread serves is closed after its answer: a handler
  // calls it when it left the body unread.
  static void closeAfterAnswer();

 private:
  bool process_and_close_socket(socket_t sock) override;

  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace devservice
