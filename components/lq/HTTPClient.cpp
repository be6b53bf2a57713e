/*
 * Runs HTTP requests through libcurl on a background queue and hands their results back on the
 * main run loop. A request goes through perform, which handles redirects, to performOnce, which
 * makes one exchange while the callbacks fill a Transfer or stop it. Answers kept in memory are
 * then judged by read; downloads go to a temporary file that is moved into place on success. State
 * holds the live operations: begin adds one, and finish or cancel removes it, so that the count of
 * running requests stays balanced.
 */
#include "lq/HTTPClient.h"

#include <curl/curl.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <nlohmann/json.hpp>
#include <set>

#include "kit/core/Json.h"
#include "kit/core/Queue.h"
#include "kit/core/RunLoop.h"
#include "kit/stores/FileSystem.h"
#include "kit/stores/Settings.h"
#include "kit/web/URLRequest.h"
#include "lq/Requests.h"

namespace lq {

namespace {

// libcurl's global set-up must be done before other use and not by two threads at once, hence
// call_once. Both the constructor and perform come through here, so neither relies on the other
// having run.
void globalInit() {
  static std::once_flag once;
  std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

kit::Error urlError(int64_t code, std::string description) {
  return kit::Error{kit::kURLErrorDomain, code, std::move(description)};
}

// Several libcurl codes share one URL error, and a code not listed becomes kUnknown. kCancelled
// comes from onProgress stopping the transfer. performOnce looks at the Transfer's own flags
// before it asks here, since a write error alone does not tell why onBody stopped.
int64_t mapCurlCode(CURLcode code) {
  namespace e = kit::url_error;
  switch (code) {
    case CURLE_OPERATION_TIMEDOUT:
      return e::kTimedOut;
    case CURLE_COULDNT_RESOLVE_HOST:
    case CURLE_COULDNT_RESOLVE_PROXY:
      return e::kCannotFindHost;
    case CURLE_COULDNT_CONNECT:
      return e::kCannotConnectToHost;
    case CURLE_URL_MALFORMAT:
      return e::kBadURL;
    case CURLE_UNSUPPORTED_PROTOCOL:
      return e::kUnsupportedURL;
    case CURLE_ABORTED_BY_CALLBACK:
      return e::kCancelled;
    case CURLE_SEND_ERROR:
    case CURLE_RECV_ERROR:
    case CURLE_GOT_NOTHING:
    case CURLE_PARTIAL_FILE:
      return e::kNetworkConnectionLost;
    case CURLE_WRITE_ERROR:
      return e::kCannotWriteToFile;
    case CURLE_FILESIZE_EXCEEDED:
      return e::kDataLengthExceedsMaximum;
    case CURLE_BAD_CONTENT_ENCODING:
      return e::kCannotDecodeContentData;
    case CURLE_SSL_CONNECT_ERROR:
    case CURLE_PEER_FAILED_VERIFICATION:
    case CURLE_SSL_CERTPROBLEM:
    case CURLE_SSL_CIPHER:
    case CURLE_SSL_CACERT_BADFILE:
    case CURLE_SSL_ISSUER_ERROR:
      return e::kSecureConnectionFailed;
    default:
      return e::kUnknown;
  }
}

// Shared by the client, the worker and the main loop. The flag is atomic because the worker reads
// it without the client's mutex while cancel may be setting it.
struct Operation {
  std::atomic<bool> cancelled{false};
};

// What the libcurl callbacks need, kept across all redirects of one request. The pointers are
// borrowed and must stay valid until perform returns. With a file the body goes to disk and
// totalRead counts it; without one it collects in the response. The caller must set maxBody, as 0
// refuses any body that has bytes.
struct Transfer {
  const Operation* op = nullptr;
  HTTPResponse* response = nullptr;
  FILE* file = nullptr;
  bool writeFailed = false;
  bool tooLarge = false;
  int64_t maxBody = 0;  // decoded bytes
  bool redirecting = false;
  int64_t totalRead = 0;
  CURL* curl = nullptr;
  std::function<void(const DownloadProgress&)> progress;
};

// Other 3xx statuses, such as 304, are not followed and count as the final answer.
bool isRedirect(long status) {
  return status == 301 || status == 302 || status == 303 || status == 307 || status == 308;
}

// libcurl calls this for each header line, and the data has no terminating zero, so the length is
// passed on. Names are stored in lower case, and a repeated header keeps one entry per occurrence.
// Returning anything but the full length would abort the transfer.
size_t onHeader(char* data, size_t size, size_t n, void* user) {
  auto* t = static_cast<Transfer*>(user);
  std::string line(data, size * n);
  while (!line.empty() && (line.back() == '\r' || line.back() == '\n')) line.pop_back();
  if (line.rfind("HTTP/", 0) == 0) {
    t->response->headers.clear();  // a new response (100-continue) starts
    const auto blank = line.find(' ');
    // The status follows the first space: "HTTP/1.1 302 Found" gives 302, and onBody then drops
    // the body of that response.
    t->redirecting = blank != std::string::npos && isRedirect(std::strtol(line.c_str() + blank + 1, nullptr, 10));
  } else if (auto colon = line.find(':'); colon != std::string::npos) {
    std::string name = line.substr(0, colon);
    std::string value = line.substr(colon + 1);
    auto b = value.find_first_not_of(" \t");
    value = b == std::string::npos ? "" : value.substr(b);
    for (auto& c : name) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    t->response->headers.emplace_back(name, value);
  }
  return size * n;
}

size_t onBody(char* data, size_t size, size_t n, void* user) {
  auto* t = static_cast<Transfer*>(user);
  const size_t len = size * n;
  if (t->redirecting) return len;  // a redirect's own body is not the answer
  // The data arrives decoded: the limit holds for what a compressed answer unpacks to.
  const int64_t held = t->file ? t->totalRead : static_cast<int64_t>(t->response->body.size());
  // Checked before anything is stored, so no more than maxBody is ever held. With a limit of 100
  // and 90 held, 10 more bytes fit and 11 are refused. Returning 0 makes libcurl stop with a write
  // error, which performOnce tells apart by tooLarge.
  if (held + static_cast<int64_t>(len) > t->maxBody) {
    t->tooLarge = true;
    return 0;
  }
  if (t->file) {
    if (std::fwrite(data, 1, len, t->file) != len) {
      t->writeFailed = true;
      return 0;
    }
    t->totalRead += static_cast<int64_t>(len);
    if (t->progress) {
      DownloadProgress p;
      p.bytesWritten = static_cast<int64_t>(len);
      p.totalBytesRead = t->totalRead;
      curl_off_t expected = -1;
      curl_easy_getinfo(t->curl, CURLINFO_CONTENT_LENGTH_DOWNLOAD_T, &expected);
      // libcurl reports −1 when the length is unknown; the total then stays unset and
      // fractionCompleted gives nothing.
      if (expected >= 0) p.totalBytesExpected = expected;
      t->progress(p);
    }
  } else {
    t->response->body.append(data, len);
  }
  return len;
}

// A non-zero result makes libcurl abort the transfer. This is how a cancel reaches an exchange
// that is already running, even while no data arrives.
int onProgress(void* user, curl_off_t, curl_off_t, curl_off_t, curl_off_t) {
  return static_cast<Transfer*>(user)->op->cancelled.load() ? 1 : 0;
}

// Only web addresses are loaded: libcurl knows many more schemes.
bool isWebAddress(const std::string& url) {
  const std::string scheme = kit::urlScheme(url);
  return scheme == "https" || scheme == "http";
}

// Runs one exchange on the calling (background) thread. A redirect is not followed: its target
// goes to `redirect`.
std::optional<kit::Error> performOnce(const HTTPRequest& request, Transfer& t, std::string& redirect) {
  CURL* curl = curl_easy_init();
  if (!curl) return urlError(kit::url_error::kUnknown, "cannot create a transfer");
  t.curl = curl;
  curl_slist* headers = nullptr;
  for (const auto& [name, value] : request.headers) headers = curl_slist_append(headers, (name + ": " + value).c_str());
  // A header with no value removes the one libcurl would add itself; without this, larger posts
  // could wait for a 100-continue answer before sending their body.
  headers = curl_slist_append(headers, "Expect:");

  curl_easy_setopt(curl, CURLOPT_URL, request.url.c_str());
  curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, "http,https");
  // Without this, libcurl may use signals for time-outs, which does not work with several threads.
  curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
  // perform follows redirects itself, so that it can check each target and drop headers for
  // another host.
  curl_easy_setopt(curl, CURLOPT_FOLLOWLOCATION, 0L);
  // This refuses an answer by its declared length before the body is read; onBody counts what
  // really arrives, after decoding.
  curl_easy_setopt(curl, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(t.maxBody));
  curl_easy_setopt(curl, CURLOPT_SSL_VERIFYPEER, 1L);
  curl_easy_setopt(curl, CURLOPT_SSL_VERIFYHOST, 2L);
  curl_easy_setopt(curl, CURLOPT_ACCEPT_ENCODING, "");
  // At least 1 ms, because 0 would mean libcurl's default and not an immediate time-out.
  const long timeoutMs = static_cast<long>(std::max(0.001, request.timeoutSeconds) * 1000.0);
  curl_easy_setopt(curl, CURLOPT_CONNECTTIMEOUT_MS, timeoutMs);
  if (t.file) {
    // A download may take long; it times out when it stalls for the time-out.
    curl_easy_setopt(curl, CURLOPT_LOW_SPEED_LIMIT, 1L);
    // libcurl takes whole seconds here, so the time is rounded up: 1500 ms gives 2, and anything
    // up to 1000 ms gives 1.
    curl_easy_setopt(curl, CURLOPT_LOW_SPEED_TIME, std::max(1L, (timeoutMs + 999) / 1000));
  } else {
    curl_easy_setopt(curl, CURLOPT_TIMEOUT_MS, timeoutMs);
  }
  curl_easy_setopt(curl, CURLOPT_HTTPHEADER, headers);
  curl_easy_setopt(curl, CURLOPT_HEADERFUNCTION, onHeader);
  curl_easy_setopt(curl, CURLOPT_HEADERDATA, &t);
  curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, onBody);
  curl_easy_setopt(curl, CURLOPT_WRITEDATA, &t);
  // Progress is off by default, and onProgress would not be called, so cancelling would not stop a
  // transfer.
  curl_easy_setopt(curl, CURLOPT_NOPROGRESS, 0L);
  curl_easy_setopt(curl, CURLOPT_XFERINFOFUNCTION, onProgress);
  curl_easy_setopt(curl, CURLOPT_XFERINFODATA, &t);
  if (request.method == "GET") {
    curl_easy_setopt(curl, CURLOPT_HTTPGET, 1L);
  } else {
    if (request.method == "HEAD") {
      curl_easy_setopt(curl, CURLOPT_NOBODY, 1L);
    } else {
      curl_easy_setopt(curl, CURLOPT_POST, 1L);
      // libcurl keeps this pointer without copying, so the request must stay unchanged until the
      // exchange ends. The size is given separately because the body may contain zero bytes.
      curl_easy_setopt(curl, CURLOPT_POSTFIELDS, request.body.data());
      curl_easy_setopt(curl, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(request.body.size()));
    }
    // This changes only the method's name: a PUT or DELETE is sent the way a POST is, body
    // included.
    if (request.method != "POST") curl_easy_setopt(curl, CURLOPT_CUSTOMREQUEST, request.method.c_str());
  }

  CURLcode code = curl_easy_perform(curl);
  long status = 0;
  curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &status);
  char* effective = nullptr;
  curl_easy_getinfo(curl, CURLINFO_EFFECTIVE_URL, &effective);
  t.response->statusCode = status;
  // The text belongs to the curl handle, so it is copied before the clean-up below, as is the
  // redirect address.
  t.response->url = effective ? effective : request.url;
  char* location = nullptr;
  // libcurl gives the target as an absolute address, even when the Location header was relative.
  // Without such a header, redirect stays empty and the 3xx answer is final.
  if (code == CURLE_OK && isRedirect(status) && curl_easy_getinfo(curl, CURLINFO_REDIRECT_URL, &location) == CURLE_OK &&
      location)
    redirect = location;
  t.redirecting = false;
  // The handle only points to the header list, so the list must live until the exchange is over.
  curl_slist_free_all(headers);
  curl_easy_cleanup(curl);

  if (code == CURLE_OK) return std::nullopt;
  // These flags come before the general mapping because both cases in onBody end in the same
  // libcurl write error.
  if (t.tooLarge || code == CURLE_FILESIZE_EXCEEDED)
    return urlError(kit::url_error::kDataLengthExceedsMaximum,
                    "the answer is larger than " + std::to_string(t.maxBody) + " bytes");
  if (t.writeFailed) return urlError(kit::url_error::kCannotWriteToFile, "cannot write the download");
  return urlError(mapCurlCode(code), curl_easy_strerror(code));
}

// Runs one transfer, following up to five redirects. A redirect to another host carries no
// signature, cookie or credentials; one to a scheme other than http or https is refused.
std::optional<kit::Error> perform(const HTTPRequest& original, Transfer& t) {
  globalInit();
  HTTPRequest request = original;
  for (int hop = 0;; ++hop) {
    // Inside the loop, so that the target of each redirect is checked as well as the first
    // address.
    if (!isWebAddress(request.url))
      return urlError(kit::url_error::kUnsupportedURL, "only http and https addresses are loaded");
    std::string next;
    auto error = performOnce(request, t, next);
    if (error) {
      std::string().swap(t.response->body);  // what a failed request held is freed
      return error;
    }
    if (next.empty()) return std::nullopt;
    // hop counts from 0, so up to six exchanges run: the first and five redirects. A sixth
    // redirect is an error.
    if (hop == 5) return urlError(kit::url_error::kUnknown, "too many redirects");
    if (kit::urlHost(next) != kit::urlHost(request.url)) {
      // The headers are taken out of the working copy, so they stay out for later hops too, even
      // if one leads back to the first host.
      request.headers.erase(std::remove_if(request.headers.begin(), request.headers.end(),
                                           [](const auto& h) {
                                             std::string name = h.first;
                                             for (auto& c : name)
                                               c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
                                             return name == "signature" || name == "cookie" || name == "authorization";
                                           }),
                            request.headers.end());
    }
    // As browsers do: 303, and 301/302 after a POST, continue as a GET without the body.
    const int64_t status = t.response->statusCode;
    // 307 and 308 keep the method and body, as does a 301 or 302 after a method other than POST. A
    // HEAD stays a HEAD after a 303.
    if ((status == 303 && request.method != "HEAD") || ((status == 301 || status == 302) && request.method == "POST")) {
      request.method = "GET";
      request.body.clear();
    }
    request.url = next;
    t.response->body.clear();
  }
}

// The request's own limit, else the setting for answers or downloads.
int64_t maxBodyBytes(const HTTPRequest& request, bool download) {
  if (request.maxBodyBytes > 0) return request.maxBodyBytes;
  auto& settings = kit::Settings::shared();
  const double bytes = download ? settings.number(kit::limits::kDownloadBytesSetting, kit::limits::kDownloadBytes)
                                : settings.number(kit::limits::kAnswerBytesSetting, kit::limits::kAnswerBytes);
  // A setting of zero or less does not mean unlimited: the built-in limit applies instead.
  return bytes > 0 ? static_cast<int64_t>(bytes) : (download ? kit::limits::kDownloadBytes : kit::limits::kAnswerBytes);
}

}  // namespace

// Nothing when the total is unknown or zero, which also avoids dividing by zero. Bytes read are
// counted after decoding while the total is the declared length, so a compressed download can pass
// it: 3000 of 1000 is reported as 1.0.
std::optional<double> DownloadProgress::fractionCompleted() const {
  if (!totalBytesExpected || *totalBytesExpected <= 0) return std::nullopt;
  return std::min(1.0, static_cast<double>(totalBytesRead) / static_cast<double>(*totalBytesExpected));
}

// Held by a shared pointer that each queued request copies, so finish can still use the mutex and
// the set after the client is gone. Destroying the client does not cancel its requests.
struct HTTPClient::State {
  mutable std::mutex mu;
  std::set<std::shared_ptr<Operation>> live;

  // Runs on the caller's thread before the work is queued, so isLoading is already true when send
  // or download returns.
  std::shared_ptr<Operation> begin() {
    auto op = std::make_shared<Operation>();
    std::lock_guard lock(mu);
    live.insert(op);
    requests::began();
    return op;
  }
  // On the main thread, just before the completion runs: false when the operation was cancelled.
  bool finish(const std::shared_ptr<Operation>& op) {
    std::lock_guard lock(mu);
    // cancel may have removed the operation and counted it as ended already; checking what erase
    // removed keeps it from being counted twice.
    if (live.erase(op)) requests::ended();
    return !op->cancelled.load();
  }
};

HTTPClient::HTTPClient() : state_(std::make_shared<State>()) {
  globalInit();
}

HTTPClient::~HTTPClient() = default;

bool HTTPClient::isLoading() const {
  return operationCount() > 0;
}

size_t HTTPClient::operationCount() const {
  std::lock_guard lock(state_->mu);
  return state_->live.size();
}

// Only marks the operations; their workers stop at the next onProgress call. Completions still
// waiting on the main loop are dropped too, because finish sees the flag. The size must be read
// before the set is cleared.
void HTTPClient::cancel() {
  std::lock_guard lock(state_->mu);
  for (const auto& op : state_->live) op->cancelled = true;
  requests::ended(state_->live.size());
  state_->live.clear();
}

// Checks the status first, then the content type, then parses if the reader asks for JSON; the
// first failure sets the error. An empty set of types accepts any type. The response is moved into
// the result last, as the checks still read it, and so it is there for failures as well.
HTTPResult HTTPClient::read(HTTPResponse response, const ResponseReader& reader) {
  HTTPResult result;
  if (response.statusCode < 200 || response.statusCode > 299) {
    result.error =
        urlError(kit::url_error::kBadServerResponse, "Request failed: status " + std::to_string(response.statusCode));
  } else if (!reader.acceptableContentTypes.empty() && !reader.acceptableContentTypes.count(response.mimeType())) {
    result.error = urlError(kit::url_error::kCannotDecodeContentData,
                            "Request failed: unacceptable content-type: " + response.mimeType());
  } else if (reader.kind == ResponseReader::Kind::JSON) {
    std::string why;
    auto parsed = kit::parseJsonLimited(response.body, kit::limits::kJsonDepth, &why);
    if (parsed.is_discarded()) {
      result.error = urlError(kit::url_error::kCannotParseResponse, "The answer is not JSON: " + why);
    } else {
      result.object = std::make_shared<const nlohmann::json>(std::move(parsed));
    }
  }
  result.response = std::move(response);
  return result;
}

// Blocks the calling thread. The operation is local and never joins the live set, so cancel and
// isLoading know nothing of it.
HTTPResult HTTPClient::sendSynchronously(const HTTPRequest& request, const ResponseReader& reader) {
  Operation op;
  HTTPResponse response;
  Transfer t;
  t.op = &op;
  t.response = &response;
  t.maxBody = maxBodyBytes(request, false);
  auto error = perform(request, t);
  if (!error) return read(std::move(response), reader);
  HTTPResult result;
  result.error = error;
  result.response = std::move(response);
  return result;
}

// The result travels by shared pointer, so the body is not copied on its way to the main loop.
// After a transfer error the response still carries its status and headers, but perform has
// emptied the body.
void HTTPClient::send(HTTPRequest request, const ResponseReader& reader, Completion completion) {
  auto op = state_->begin();
  auto state = state_;
  // The completion is moved on to the main loop, never copied: what it holds (a screen, often) is let go
  // there, and not on this worker after the main loop has run it.
  kit::Queue::global().async(
      [request = std::move(request), reader, completion = std::move(completion), op, state]() mutable {
        HTTPResponse response;
        Transfer t;
        t.op = op.get();
        t.response = &response;
        t.maxBody = maxBodyBytes(request, false);
        auto error = perform(request, t);
        auto result = std::make_shared<HTTPResult>();
        if (error) {
          result->error = error;
          result->response = std::move(response);
        } else {
          *result = read(std::move(response), reader);
        }
        kit::RunLoop::main().post([completion = std::move(completion), op, state, result] {
          if (state->finish(op) && completion) completion(*result);
        });
      });
}

// Data goes to a neighbouring file, "a.zip.download" for "a.zip", and the final path is touched
// only by the move at the end. An unfinished download is thus never seen under the final name.
void HTTPClient::download(HTTPRequest request, const std::string& filePath, Progress progress, Completion completion) {
  auto op = state_->begin();
  auto state = state_;
  kit::Queue::global().async([request = std::move(request), filePath, progress = std::move(progress),
                              completion = std::move(completion), op, state]() mutable {
    HTTPResponse response;
    Transfer t;
    t.op = op.get();
    t.response = &response;
    t.maxBody = maxBodyBytes(request, true);
    const std::string partial = filePath + ".download";
    kit::fs::createDirectory(kit::fs::deletingLastPathComponent(filePath));
    auto result = std::make_shared<HTTPResult>();
    t.file = std::fopen(partial.c_str(), "wb");
    if (!t.file) {
      result->error = urlError(kit::url_error::kCannotCreateFile, "cannot create the download file");
    } else {
      if (progress) {
        t.progress = [progress, op](const DownloadProgress& p) {
          kit::RunLoop::main().post([progress, op, p] {
            // Tested again on the main loop, since a cancel may come after the report was posted.
            if (!op->cancelled) progress(p);
          });
        };
      }
      auto error = perform(request, t);
      // fclose writes out what is still buffered, so a full disk may show only here. It stands
      // first in the condition so that the file is closed even when the transfer failed, and
      // before it is moved or removed.
      if (std::fclose(t.file) != 0 && !error) error = urlError(kit::url_error::kCannotWriteToFile, "cannot write");
      // The body of an error answer was written to the file like any other, so the status must be
      // checked before the move.
      if (!error && (response.statusCode < 200 || response.statusCode > 299)) {
        error = urlError(kit::url_error::kBadServerResponse,
                         "Request failed: status " + std::to_string(response.statusCode));
      }
      if (!error && !kit::fs::move(partial, filePath)) {
        error = urlError(kit::url_error::kCannotWriteToFile, "cannot move the download into place");
      }
      if (error) kit::fs::remove(partial);
      result->error = error;
      result->response = std::move(response);
    }
    // Drops the worker's extra copy of the progress callback while another still exists; the last
    // one then moves to the main loop, so what it holds is released there.
    t.progress = nullptr;
    kit::RunLoop::main().post([completion = std::move(completion), progress = std::move(progress), op, state, result] {
      if (state->finish(op) && completion) completion(*result);
    });
  });
}

}  // namespace lq
