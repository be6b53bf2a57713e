#include "devservice/Connections.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/eventfd.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <cstring>
#include <deque>
#include <list>
#include <map>
#include <mutex>
#include <optional>
#include <set>
#include <thread>
#include <vector>

namespace devservice {

namespace {

using Clock = std::chrono::steady_clock;

Clock::time_point after(double seconds) {
  return Clock::now() + std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(seconds));
}

// Milliseconds until `deadline`, at least 0 and at most `cap`.
int millisUntil(Clock::time_point deadline, int cap) {
  auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
  return static_cast<int>(std::clamp<int64_t>(ms, 0, cap));
}

bool waitFor(int fd, short events, int millis) {
  pollfd p{fd, events, 0};
  for (;;) {
    int n = ::poll(&p, 1, millis);
    if (n < 0 && errno == EINTR) continue;
    return n > 0 && (p.revents & (events | POLLHUP | POLLERR)) != 0;
  }
}

std::string lower(std::string text) {
  std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return std::tolower(c); });
  return text;
}

std::string trimmed(const std::string& text) {
  size_t b = text.find_first_not_of(" \t");
  if (b == std::string::npos) return {};
  size_t e = text.find_last_not_of(" \t\r");
  return text.substr(b, e - b + 1);
}

// A length as HTTP writes it: digits only, within 64 bits (a larger one is no length: read as
// its largest value, it would pass for a body too large where another reader wraps it round).
std::optional<uint64_t> lengthOf(const std::string& text) {
  if (text.empty()) return std::nullopt;
  uint64_t value = 0;
  for (unsigned char c : text) {
    if (c < '0' || c > '9') return std::nullopt;
    const uint64_t digit = c - '0';
    if (value > (UINT64_MAX - digit) / 10) return std::nullopt;
    value = value * 10 + digit;
  }
  return value;
}

// One byte range a request asks for: from `first` to `last` (to the end when absent), or the
// last `last` bytes when `first` is absent.
struct ByteRange {
  std::optional<uint64_t> first, last;
};

// The range of a Range header's value when it names one plain range: "bytes=a-b" (a <= b),
// "bytes=a-" or "bytes=-n", its percent escapes decoded as the handlers' headers are.
std::optional<ByteRange> plainRange(const std::string& value) {
  const std::string text = trimmed(httplib::detail::decode_url(value, false));
  if (text.size() < 7 || lower(text.substr(0, 6)) != "bytes=") return std::nullopt;
  const std::string spec = text.substr(6);
  const size_t dash = spec.find('-');
  if (dash == std::string::npos) return std::nullopt;
  auto number = [](const std::string& digits) -> std::optional<uint64_t> {
    if (digits.empty() || digits.size() > 18) return std::nullopt;  // 18 digits: far past any body
    uint64_t v = 0;
    for (unsigned char c : digits) {
      if (c < '0' || c > '9') return std::nullopt;
      v = v * 10 + (c - '0');
    }
    return v;
  };
  const std::string a = spec.substr(0, dash), b = spec.substr(dash + 1);
  ByteRange range;
  if (!a.empty() && !(range.first = number(a))) return std::nullopt;
  if (!b.empty() && !(range.last = number(b))) return std::nullopt;
  if (!range.first && !range.last) return std::nullopt;
  if (range.first && range.last && *range.last < *range.first) return std::nullopt;
  return range;
}

// The address of a socket's peer (or its own), and the port.
std::string addressOf(int fd, bool peer, int* port = nullptr) {
  sockaddr_storage a{};
  socklen_t len = sizeof a;
  int rc = peer ? ::getpeername(fd, reinterpret_cast<sockaddr*>(&a), &len)
                : ::getsockname(fd, reinterpret_cast<sockaddr*>(&a), &len);
  if (rc != 0) return {};
  char text[INET6_ADDRSTRLEN] = {};
  if (a.ss_family == AF_INET) {
    auto* v4 = reinterpret_cast<sockaddr_in*>(&a);
    ::inet_ntop(AF_INET, &v4->sin_addr, text, sizeof text);
    if (port) *port = ntohs(v4->sin_port);
  } else if (a.ss_family == AF_INET6) {
    auto* v6 = reinterpret_cast<sockaddr_in6*>(&a);
    ::inet_ntop(AF_INET6, &v6->sin6_addr, text, sizeof text);
    if (port) *port = ntohs(v6->sin6_port);
  }
  return text;
}

// Slack for a chunked body's sizes and line ends over the body limit.
constexpr size_t kChunkSlack = 64 * 1024;
constexpr int kIoMillis = 5000;
constexpr size_t kUntilClosed = SIZE_MAX;

thread_local bool closeRequested = false;
// The plain range the request this thread serves asks for, and whether it serves the lane.
thread_local std::optional<ByteRange> requestedRange;
thread_local bool servingLane = false;

// Cuts a 200 answer to a GET to the range its request asked for: 206 with that part of the body,
// or 416 when the range begins past the body's end.
void applyRange(const httplib::Request& req, httplib::Response& res) {
  if (!requestedRange || req.method != "GET" || res.status != 200 || res.body.empty() ||
      !res.get_header_value("Content-Encoding").empty())
    return;
  const ByteRange r = *requestedRange;
  const uint64_t size = res.body.size();
  uint64_t first = 0, last = size - 1;
  if (!r.first) {
    first = size - std::min(size, *r.last);
  } else {
    first = *r.first;
    if (r.last) last = std::min(last, *r.last);
  }
  const bool satisfiable = r.first ? first < size : *r.last > 0;
  res.headers.erase("Content-Length");
  if (!satisfiable) {
    res.status = 416;
    res.body.clear();
    res.headers.erase("Content-Type");
    res.set_header("Content-Range", "bytes */" + std::to_string(size));
  } else {
    res.status = 206;
    res.body = res.body.substr(first, last - first + 1);
    res.set_header("Content-Range",
                   "bytes " + std::to_string(first) + "-" + std::to_string(last) + "/" + std::to_string(size));
  }
  res.set_header("Content-Length", std::to_string(res.body.size()));
}

}  // namespace

// The bytes claimed by bodies still to come: by those let in, all together, and by each client
// address's, let in or waiting for room.
struct Claims {
  std::mutex mu;
  size_t admitted = 0;
  std::map<std::string, size_t> byAddress;
};

// One client connection: its socket and the bytes that came and were not yet read.
struct Connection {
  int fd = -1;
  std::string address;  // the client's
  Claims* claims = nullptr;
  std::string buf;
  size_t at = 0;                // buf[at..] is unread
  bool started = false;         // a byte of the next head has come
  size_t headLength = 0;        // 0 until the head's blank line has come
  size_t need = 0;              // bytes from `at` that make the request; 0 while a chunked body is read
  Clock::time_point deadline;   // the head's (or the kept-alive wait's, or the body's) end
  Clock::time_point heard;      // when bytes last came, or it was opened or handed back
  bool fresh = false;           // arrived, and not yet examined and polled
  Clock::time_point bodySince;  // when its body was let in
  size_t served = 0;
  bool expectsContinue = false;  // the client waits for "100 Continue" before its body
  // The bytes its body claims until its answer (0: none, the request came whole), and whether
  // they are let in (read and timed) or wait for room (neither).
  size_t claim = 0;
  bool admitted = false;
  // Told the service is busy: the rest of its body is read and dropped, up to its end or its
  // deadline, so that the client reads the answer instead of a reset.
  bool crowded = false;
  size_t dropping = 0;
  // A chunked body as far as it is read: where its next size line or data begins (from `at`), the
  // data and line end left of the chunk being read, the data so far, whether the last chunk came.
  bool chunked = false;
  size_t scan = 0;
  uint64_t chunkLeft = 0;
  uint64_t chunkData = 0;
  bool lastChunk = false;
  bool chunkTooLong = false;  // a chunk's size is past 2^64 - 1, or below 0
  // The one plain byte range the head asks for.
  std::optional<ByteRange> range;

  size_t unread() const { return buf.size() - at; }
  bool waiting() const { return claim > 0 && !admitted; }
  void compact() {
    buf.erase(0, at);
    at = 0;
  }
  void nextRequest() {
    headLength = need = scan = 0;
    chunked = lastChunk = expectsContinue = chunkTooLong = false;
    chunkLeft = chunkData = 0;
    range.reset();
  }
  // Gives back what its body claimed; whether it claimed anything.
  bool release() {
    if (claim == 0) return false;
    std::lock_guard lock(claims->mu);
    if (admitted) claims->admitted -= claim;
    auto it = claims->byAddress.find(address);
    if (it != claims->byAddress.end() && (it->second -= std::min(it->second, claim)) == 0) claims->byAddress.erase(it);
    claim = 0;
    admitted = false;
    return true;
  }
  ~Connection() {
    release();
    if (fd >= 0) {
      ::shutdown(fd, SHUT_RDWR);
      ::close(fd);
    }
  }
};

namespace {

// The stream a worker reads one request from: the gathered bytes first, then the socket, up to
// the request's byte budget and its deadline.
class ConnectionStream : public httplib::Stream {
 public:
  ConnectionStream(Connection& c, size_t budget) : c_(c), budget_(budget) {}

  bool broken() const { return broken_; }

  bool is_readable() const override { return c_.unread() > 0; }
  bool is_writable() const override { return waitFor(c_.fd, POLLOUT, kIoMillis); }

  ssize_t read(char* ptr, size_t size) override {
    if (consumed_ >= budget_) return fail();
    size = std::min(size, budget_ - consumed_);
    // The gatherer has read the whole request: past its bytes the request ends (a body larger
    // than the limit, or one cut short), and the connection closes after the answer.
    if (c_.unread() == 0) {
      broken_ = true;
      return 0;
    }
    size_t n = std::min(size, c_.unread());
    std::memcpy(ptr, c_.buf.data() + c_.at, n);
    c_.at += n;
    consumed_ += n;
    return static_cast<ssize_t>(n);
  }

  ssize_t write(const char* ptr, size_t size) override {
    for (;;) {
      if (!waitFor(c_.fd, POLLOUT, kIoMillis)) return fail();
      ssize_t n = ::send(c_.fd, ptr, size, MSG_NOSIGNAL);
      if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR)) continue;
      if (n < 0) return fail();
      return n;
    }
  }

  void get_remote_ip_and_port(std::string& ip, int& port) const override { ip = addressOf(c_.fd, true, &port); }
  void get_local_ip_and_port(std::string& ip, int& port) const override { ip = addressOf(c_.fd, false, &port); }
  socket_t socket() const override { return c_.fd; }

 private:
  ssize_t fail() {
    broken_ = true;
    return -1;
  }

  Connection& c_;
  size_t budget_;
  size_t consumed_ = 0;
  bool broken_ = false;
};

// What the gatherer makes of a connection's bytes.
enum class Head { Waiting, Ready, TooLarge, Compressed, Malformed, UnknownCoding, Crowded };

const char* statusOf(Head h) {
  switch (h) {
    case Head::TooLarge:
      return "431 Request Header Fields Too Large";
    case Head::Compressed:
      return "415 Unsupported Media Type";
    case Head::UnknownCoding:
      return "501 Not Implemented";
    default:
      return "400 Bad Request";
  }
}

}  // namespace

struct ConnectionServer::Impl {
  ConnectionServer& owner;
  ConnectionLimits limits;
  std::string crowdedAnswer = "HTTP/1.1 503 Service Unavailable\r\nContent-Length: 0\r\nConnection: close\r\n\r\n";
  std::string laneFullAnswer = crowdedAnswer;
  std::function<bool(const std::string&, const std::string&)> laneTakes;
  int wake = -1;
  Claims claims;

  std::mutex mu;
  std::condition_variable workAvailable, laneWorkAvailable;
  bool stopping = false;
  std::vector<std::unique_ptr<Connection>> arriving;  // new or handed back, for the gatherer
  std::deque<std::unique_ptr<Connection>> jobs;       // requests ready for a worker
  std::deque<std::unique_ptr<Connection>> laneJobs;   // requests ready for a worker of the lane
  std::set<Connection*> busy;                         // held by workers
  std::map<std::string, size_t> onLaneFrom;           // by client address: its requests served or waiting on the lane

  std::thread gatherer;
  std::vector<std::thread> workers;

  Impl(ConnectionServer& o, ConnectionLimits l) : owner(o), limits(l) {}

  void wakeGatherer() const {
    uint64_t one = 1;
    [[maybe_unused]] auto n = ::write(wake, &one, sizeof one);
  }

  void arrive(std::unique_ptr<Connection> c) {
    {
      std::lock_guard lock(mu);
      if (stopping) return;  // the connection closes here
      arriving.push_back(std::move(c));
    }
    wakeGatherer();
  }

  // Reads what the socket has without waiting; false when the connection ended.
  static bool drain(Connection& c) {
    char chunk[16 * 1024];
    for (int round = 0; round < 8; ++round) {
      ssize_t n = ::recv(c.fd, chunk, sizeof chunk, 0);
      if (n > 0) {
        c.buf.append(chunk, static_cast<size_t>(n));
        if (static_cast<size_t>(n) < sizeof chunk) return true;
        continue;
      }
      if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR)) return true;
      return false;
    }
    return true;
  }

  // Reads what came on the connection; false when it ended (the client closed, or the body of a
  // crowded request has all come).
  bool receive(Connection& c, Clock::time_point now) const {
    const size_t before = c.buf.size();
    if (!drain(c)) return false;
    if (c.buf.size() == before) return true;
    c.heard = now;
    if (c.crowded) {
      const size_t came = c.buf.size() - before;
      if (c.dropping != kUntilClosed) c.dropping -= std::min(c.dropping, came);
      c.buf.clear();
      c.at = 0;
      return c.dropping > 0;
    }
    if (!c.started) {
      c.started = true;
      c.deadline = after(limits.headSeconds);
    }
    return true;
  }

  static void answerAndClose(Connection& c, const char* status) {
    std::string text = std::string("HTTP/1.1 ") + status + "\r\nContent-Length: 0\r\nConnection: close\r\n\r\n";
    [[maybe_unused]] auto n = ::send(c.fd, text.data(), text.size(), MSG_NOSIGNAL | MSG_DONTWAIT);
  }

  // Reads a whole head at `at`: its length, how its body is framed and how long it is. Waiting
  // until its blank line has come; a head past its bounds, or one whose body two readers could
  // take to end in different places, is refused. The Range and Expect headers are taken out: the
  // range, when it is one plain range, is kept for the answer.
  Head readHead(Connection& c) {
    const std::string_view view(c.buf.data() + c.at, c.unread());
    size_t end = view.find("\r\n\r\n");
    if (end == std::string_view::npos) return view.size() > limits.headBytes ? Head::TooLarge : Head::Waiting;
    if (end + 4 > limits.headBytes) return Head::TooLarge;
    // A line ends with CR LF only: a CR or LF alone ends a line for some readers and not others.
    for (size_t i = 0; i < end + 2; ++i) {
      if (view[i] == '\r' && view[i + 1] != '\n') return Head::Malformed;
      if (view[i] == '\n' && (i == 0 || view[i - 1] != '\r')) return Head::Malformed;
    }
    size_t lines = 0;
    bool chunked = false, encoded = false;
    std::optional<uint64_t> contentLength;
    std::vector<std::pair<size_t, size_t>> ranges;  // [start, end) of Range lines in view
    std::string rangeValue;
    std::vector<std::pair<size_t, size_t>> expects;  // [start, end) of Expect lines in view
    size_t lineStart = view.find("\r\n") + 2;        // past the request line
    while (lineStart < end + 2) {
      size_t lineEnd = view.find("\r\n", lineStart);
      std::string line(view.substr(lineStart, lineEnd - lineStart));
      if (++lines > limits.headLines) return Head::TooLarge;
      // A line folded onto the one before, or a name with blanks before its colon, is read as
      // another header (or none) by one reader and as this one by another.
      if (line[0] == ' ' || line[0] == '\t') return Head::Malformed;
      size_t colon = line.find(':');
      if (colon != std::string::npos) {
        if (line.find_first_of(" \t") < colon) return Head::Malformed;
        std::string name = lower(line.substr(0, colon));
        std::string value = trimmed(line.substr(colon + 1));
        if (name == "content-length") {
          // Several lengths are one length or no request.
          const auto length = lengthOf(value);
          if (!length || (contentLength && *contentLength != *length)) return Head::Malformed;
          contentLength = length;
        } else if (name == "transfer-encoding") {
          // Chunked, once, is the only framing read here; a coding before it is not understood,
          // and a body framed by another coding has no end a reader can find.
          const std::string codings = lower(value);
          if (encoded) return Head::Malformed;
          encoded = true;
          const size_t comma = codings.rfind(',');
          if (trimmed(comma == std::string::npos ? codings : codings.substr(comma + 1)) != "chunked")
            return Head::Malformed;
          if (comma != std::string::npos) return Head::UnknownCoding;
          chunked = true;
        } else if (name == "content-encoding" && !value.empty() && lower(value) != "identity") {
          return Head::Compressed;
        } else if (name == "expect") {
          c.expectsContinue = true;
          expects.emplace_back(lineStart, lineEnd + 2);
        } else if (name == "range") {
          ranges.emplace_back(lineStart, lineEnd + 2);
          rangeValue = value;
        }
      }
      lineStart = lineEnd + 2;
    }
    if (chunked && contentLength) return Head::Malformed;
    // One plain range is cut from the answer once it is made (applyRange); any other Range is
    // left out, and the whole body answered, so that no answer is built of many ranges.
    c.range = ranges.size() == 1 ? plainRange(rangeValue) : std::nullopt;
    size_t headLength = end + 4;
    // Lines taken out of the head, last first: the Range lines; the "100 Continue" an Expect line
    // waits for is sent here, once the body is let in.
    std::vector<std::pair<size_t, size_t>> cut = expects;
    cut.insert(cut.end(), ranges.begin(), ranges.end());
    std::sort(cut.begin(), cut.end());
    for (auto it = cut.rbegin(); it != cut.rend(); ++it) {
      c.buf.erase(c.at + it->first, it->second - it->first);
      headLength -= it->second - it->first;
    }
    const uint64_t length = contentLength.value_or(0);
    c.headLength = headLength;
    c.chunked = chunked;
    c.scan = headLength;
    // A body past the limit is not read: the worker answers it as too large and closes.
    c.need = chunked ? 0 : headLength + (length <= limits.bodyBytes ? length : 0);
    return Head::Ready;
  }

  // Looks at the unread bytes: is the whole request there? A body still to come claims its bytes
  // (chunked, the most it may have) of its client address's share at its head, past which the
  // request is crowded, and is read once the bytes for all have room for it.
  Head examine(Connection& c) {
    if (c.headLength == 0) {
      const Head h = readHead(c);
      if (h != Head::Ready) return h;
      if (c.chunked) scanChunks(c);
      if (c.chunkTooLong) return Head::Malformed;
      const bool whole = c.need > 0 && c.unread() >= c.need;
      if (!whole && !claim(c, c.chunked ? limits.bodyBytes + kChunkSlack : c.need - c.headLength)) return Head::Crowded;
    }
    if (c.waiting() && !admit(c)) return Head::Waiting;
    if (c.chunked && c.need == 0) scanChunks(c);
    if (c.chunkTooLong) return Head::Malformed;
    return c.need > 0 && c.unread() >= c.need ? Head::Ready : Head::Waiting;
  }

  // Claims `bytes` of the connection's client address's share; false when the address's other
  // bodies have claimed too much of it to leave them.
  bool claim(Connection& c, size_t bytes) {
    std::lock_guard lock(claims.mu);
    auto it = claims.byAddress.find(c.address);
    const size_t claimed = it == claims.byAddress.end() ? 0 : it->second;
    if (claimed > 0 && claimed + bytes > limits.clientBytes) return false;
    claims.byAddress[c.address] = claimed + bytes;
    c.claim = bytes;
    return true;
  }

  // Lets a claimed body in when the bytes for all have room for it (or nothing else is let in):
  // from here it is read, and timed from its first seconds.
  bool admit(Connection& c) {
    {
      std::lock_guard lock(claims.mu);
      if (claims.admitted > 0 && claims.admitted + c.claim > limits.gatherBytes) return false;
      claims.admitted += c.claim;
    }
    c.admitted = true;
    c.bodySince = Clock::now();
    c.deadline = after(limits.bodySeconds);
    if (c.expectsContinue) {
      static constexpr std::string_view kContinue = "HTTP/1.1 100 Continue\r\n\r\n";
      [[maybe_unused]] auto n = ::send(c.fd, kContinue.data(), kContinue.size(), MSG_NOSIGNAL | MSG_DONTWAIT);
    }
    return true;
  }

  // Tells the client of a crowded request the service is busy, and drops the rest of its body as
  // it comes.
  void turnAway(Connection& c) {
    [[maybe_unused]] auto n = ::send(c.fd, crowdedAnswer.data(), crowdedAnswer.size(), MSG_NOSIGNAL | MSG_DONTWAIT);
    c.crowded = true;
    c.dropping = c.chunked ? kUntilClosed : c.need - std::min(c.need, c.unread());
    c.buf.clear();
    c.at = 0;
    c.deadline = after(limits.bodySeconds);
  }

  // Reads a chunked body's framing as far as it has come; sets `need` once the body ended, or
  // once its data passed the limit or its framing is broken (the worker then refuses it).
  void scanChunks(Connection& c) {
    const std::string_view view(c.buf.data() + c.at, c.unread());
    for (;;) {
      if (c.chunkLeft > 0) {
        const uint64_t take = std::min<uint64_t>(c.chunkLeft, view.size() - c.scan);
        c.scan += take;
        c.chunkLeft -= take;
        if (c.chunkLeft > 0) return;
      }
      const size_t lineEnd = view.find("\r\n", c.scan);
      if (lineEnd == std::string_view::npos) {
        if (view.size() - c.scan > 4096) c.need = view.size();  // no size line is that long
        return;
      }
      if (c.lastChunk) {  // trailer lines, up to an empty one
        const bool empty = lineEnd == c.scan;
        c.scan = lineEnd + 2;
        if (empty) {
          c.need = c.scan;
          return;
        }
        continue;
      }
      const std::string line(view.substr(c.scan, lineEnd - c.scan));
      char* endOfNumber = nullptr;
      errno = 0;
      const uint64_t size = std::strtoull(line.c_str(), &endOfNumber, 16);
      if (endOfNumber == line.c_str() || line.size() > 64) {
        c.need = view.size();
        return;
      }
      // A size past 64 bits (or a negative one, which strtoull turns round) is no size: read as
      // the largest, it would pass for a body too large where another reader wraps it.
      const size_t sign = line.find_first_not_of(" \t");
      if (errno == ERANGE || (sign != std::string::npos && line[sign] == '-')) {
        c.chunkTooLong = true;
        return;
      }
      c.scan = lineEnd + 2;
      if (size == 0) {
        c.lastChunk = true;
        continue;
      }
      c.chunkData += size;
      if (c.chunkData > limits.bodyBytes + kChunkSlack) {
        c.need = view.size();
        return;
      }
      c.chunkLeft = size + 2;
    }
  }

  // Whether a whole request goes to the lane: its method and path, as httplib reads them from
  // its request line.
  bool forLane(const Connection& c) const {
    if (!laneTakes) return false;
    const std::string_view view(c.buf.data() + c.at, c.unread());
    const std::string_view line = view.substr(0, view.find("\r\n"));
    const size_t space = line.find(' ');
    if (space == std::string_view::npos) return false;
    std::string_view target = line.substr(space + 1);
    target = target.substr(0, std::min(target.find(' '), target.find('?')));
    return laneTakes(std::string(line.substr(0, space)), httplib::detail::decode_url(std::string(target), false));
  }

  // Hands a whole request to a worker (of the lane, or past its queue answers it busy), or
  // answers one refused at its head; true when the connection has left the gatherer.
  bool settled(std::unique_ptr<Connection>& c) {
    if (c->crowded || c->unread() == 0) return false;
    const Head h = examine(*c);
    switch (h) {
      case Head::Waiting:
        return false;
      case Head::Crowded:
        turnAway(*c);
        return false;
      case Head::Ready: {
        const bool lane = forLane(*c);
        {
          std::lock_guard lock(mu);
          if (!lane) {
            jobs.push_back(std::move(c));
          } else if (laneJobs.size() < limits.laneQueue && onLaneFrom[c->address] < limits.laneShare) {
            ++onLaneFrom[c->address];
            laneJobs.push_back(std::move(c));
          }
        }
        if (c) {  // the lane's queue is full, or holds the client address's share
          [[maybe_unused]] auto n =
              ::send(c->fd, laneFullAnswer.data(), laneFullAnswer.size(), MSG_NOSIGNAL | MSG_DONTWAIT);
          c.reset();
          return true;
        }
        (lane ? laneWorkAvailable : workAvailable).notify_one();
        return true;
      }
      default:
        answerAndClose(*c, statusOf(h));
        c.reset();
        return true;
    }
  }

  void gather() {
    std::list<std::unique_ptr<Connection>> open;
    std::vector<std::unique_ptr<Connection>> came;
    std::vector<pollfd> fds;
    std::vector<Connection*> polled;
    for (;;) {
      {
        std::lock_guard lock(mu);
        if (stopping) break;
        came.swap(arriving);
      }
      // Requests that came whole leave first, and a newcomer is read before a place is made for
      // it in a full table: its request, come whole, goes to a worker at once, and no newcomer
      // goes before it was examined and read.
      for (auto it = open.begin(); it != open.end();) it = settled(*it) ? open.erase(it) : std::next(it);
      auto now = Clock::now();
      for (auto& c : came) {
        if (!receive(*c, now)) continue;  // the client left
        if (open.size() >= limits.connections) closeOneFor(open);
        if (settled(c)) continue;
        c->fresh = true;
        open.push_back(std::move(c));
      }
      came.clear();
      fds.assign(1, pollfd{wake, POLLIN, 0});
      polled.clear();
      auto soonest = now + std::chrono::seconds(1);
      for (const auto& c : open) {
        // A body waiting for room is neither read nor timed while it waits.
        const bool waiting = c->waiting();
        if (!waiting) soonest = std::min(soonest, c->deadline);
        fds.push_back(pollfd{c->fd, static_cast<short>(waiting ? 0 : POLLIN), 0});
        polled.push_back(c.get());
      }
      int n = ::poll(fds.data(), fds.size(), millisUntil(soonest, 1000) + 1);
      if (n < 0 && errno != EINTR) break;
      if (fds[0].revents & POLLIN) {
        uint64_t count;
        [[maybe_unused]] auto r = ::read(wake, &count, sizeof count);
      }
      std::set<Connection*> ended;
      now = Clock::now();
      for (size_t i = 1; i < fds.size(); ++i) {
        Connection& c = *polled[i - 1];
        c.fresh = false;
        if (c.waiting()) {
          if (fds[i].revents & (POLLHUP | POLLERR)) ended.insert(&c);  // the client is gone
          continue;
        }
        if ((fds[i].revents & (POLLIN | POLLHUP | POLLERR)) && !receive(c, now)) {
          ended.insert(&c);
          continue;
        }
        if (now >= c.deadline || tooSlowABody(c, now)) ended.insert(&c);  // too slow, or idle too long
      }
      if (!ended.empty()) open.remove_if([&](const auto& c) { return ended.count(c.get()) != 0; });
    }
  }

  // Whether a body let in comes slower than the least rate, once its first seconds have passed.
  bool tooSlowABody(const Connection& c, Clock::time_point now) const {
    if (!c.admitted) return false;
    const double late = std::chrono::duration<double>(now - c.bodySince).count() - limits.bodyGraceSeconds;
    return late > 0 && static_cast<double>(c.unread() - std::min(c.unread(), c.headLength)) < late * limits.bodyRate;
  }

  // How readily a connection goes to make room: a head begun and not ended first, then an idle
  // connection, then a body being read (or dropped), a body waiting for room last.
  static int keepRank(const Connection& c) {
    if (c.waiting()) return 3;
    if (c.admitted || c.crowded) return 2;
    return c.started ? 0 : 1;
  }

  // Makes room for a new connection in a full table: of the connections most readily closed, the
  // one heard from longest ago goes. A newcomer is examined and read once before it may go.
  static void closeOneFor(std::list<std::unique_ptr<Connection>>& open) {
    auto victim = open.end();
    auto before = [](const Connection& c, const Connection& v) {
      if (c.fresh != v.fresh) return !c.fresh;
      if (keepRank(c) != keepRank(v)) return keepRank(c) < keepRank(v);
      return c.heard < v.heard;
    };
    for (auto it = open.begin(); it != open.end(); ++it)
      if (victim == open.end() || before(**it, **victim)) victim = it;
    if (victim != open.end()) open.erase(victim);
  }

  void work(bool lane) {
    servingLane = lane;
    auto& queue = lane ? laneJobs : jobs;
    auto& available = lane ? laneWorkAvailable : workAvailable;
    for (;;) {
      std::unique_ptr<Connection> c;
      {
        std::unique_lock lock(mu);
        available.wait(lock, [&] { return stopping || !queue.empty(); });
        if (stopping) return;
        c = std::move(queue.front());
        queue.pop_front();
        busy.insert(c.get());
      }
      const bool last = ++c->served >= limits.requestsPerConnection;
      ConnectionStream stream(*c, c->headLength + limits.bodyBytes + kChunkSlack);
      bool closed = false;
      closeRequested = false;
      requestedRange = c->range;
      bool served = owner.process_request(stream, last, closed, nullptr);
      if (closeRequested) closed = true;
      {
        std::lock_guard lock(mu);
        busy.erase(c.get());
        if (lane) {
          auto from = onLaneFrom.find(c->address);
          if (from != onLaneFrom.end() && --from->second == 0) onLaneFrom.erase(from);
        }
      }
      // The body's bytes are given back with its answer: a body waiting for them may come in.
      if (c->release()) wakeGatherer();
      if (!served || closed || last || stream.broken()) continue;  // the connection closes here
      c->compact();
      c->nextRequest();
      c->started = c->unread() > 0;
      c->heard = Clock::now();
      c->deadline = after(c->started ? limits.headSeconds : limits.idleSeconds);
      arrive(std::move(c));
    }
  }
};

ConnectionServer::ConnectionServer(ConnectionLimits limits) : impl_(std::make_unique<Impl>(*this, limits)) {
  // The accepting threads only hand sockets over.
  new_task_queue = [] { return new httplib::ThreadPool(2); };
  set_post_routing_handler(applyRange);
}

ConnectionServer::~ConnectionServer() {
  end();
}

void ConnectionServer::closeAfterAnswer() {
  closeRequested = true;
}

const ConnectionLimits& ConnectionServer::limits() const {
  return impl_->limits;
}

void ConnectionServer::setCrowdedAnswer(const std::string& contentType, const std::string& body) {
  const std::string rest = "Content-Type: " + contentType + "\r\nContent-Length: " + std::to_string(body.size()) +
                           "\r\nConnection: close\r\n\r\n" + body;
  impl_->crowdedAnswer = "HTTP/1.1 200 OK\r\n" + rest;
  impl_->laneFullAnswer = "HTTP/1.1 503 Service Unavailable\r\nRetry-After: 1\r\n" + rest;
}

void ConnectionServer::setLane(std::function<bool(const std::string& method, const std::string& path)> takes) {
  impl_->laneTakes = std::move(takes);
}

bool ConnectionServer::onLane() {
  return servingLane;
}

void ConnectionServer::begin() {
  impl_->wake = ::eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);
  impl_->gatherer = std::thread([this] { impl_->gather(); });
  for (size_t i = 0; i < impl_->limits.workers; ++i) impl_->workers.emplace_back([this] { impl_->work(false); });
  if (impl_->laneTakes)
    for (size_t i = 0; i < impl_->limits.laneWorkers; ++i) impl_->workers.emplace_back([this] { impl_->work(true); });
}

void ConnectionServer::end() {
  {
    std::lock_guard lock(impl_->mu);
    impl_->stopping = true;
    // Workers reading from a slow client stop at once.
    for (Connection* c : impl_->busy) ::shutdown(c->fd, SHUT_RDWR);
  }
  impl_->workAvailable.notify_all();
  impl_->laneWorkAvailable.notify_all();
  if (impl_->wake >= 0) impl_->wakeGatherer();
  if (impl_->gatherer.joinable()) impl_->gatherer.join();
  for (auto& t : impl_->workers) t.join();
  impl_->workers.clear();
  impl_->jobs.clear();
  impl_->laneJobs.clear();
  impl_->arriving.clear();
  if (impl_->wake >= 0) ::close(impl_->wake);
  impl_->wake = -1;
}

bool ConnectionServer::process_and_close_socket(socket_t sock) {
  ::fcntl(sock, F_SETFL, ::fcntl(sock, F_GETFL) | O_NONBLOCK);
  // An answer's head and body go out at once, not held for the client's delayed acknowledgement.
  int on = 1;
  ::setsockopt(sock, IPPROTO_TCP, TCP_NODELAY, &on, sizeof on);
  auto c = std::make_unique<Connection>();
  c->fd = sock;
  c->address = addressOf(sock, true);
  c->claims = &impl_->claims;
  c->heard = Clock::now();
  c->deadline = after(impl_->limits.idleSeconds);
  impl_->arrive(std::move(c));
  return true;
}

}  // namespace devservice
