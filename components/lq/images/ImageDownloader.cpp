/*
 * Fetches pictures into temporary files, decodes them on a background queue and hands the results
 * to the waiting callers on the main loop. A request joins or creates the job for its URL,
 * startWaiting gives free slots to the best waiting jobs, and finish or cancel removes a job and
 * fills its slot again. The job table and counters live in a State that is touched on the main
 * thread without a lock. Callbacks of running work hold it weakly, so they do nothing for a
 * downloader that is gone.
 */
#include "lq/images/ImageDownloader.h"

#include <atomic>
#include <deque>
#include <map>
#include <mutex>
#include <vector>

#include "kit/core/Expects.h"
#include "kit/core/Queue.h"
#include "kit/core/RunLoop.h"
#include "kit/core/Singleton.h"
#include "kit/stores/FileSystem.h"
#include "kit/stores/Sandbox.h"
#include "lq/HTTPClient.h"
#include "lq/Requests.h"
#include "lq/images/ImageCache.h"

namespace lq {
namespace {
std::mutex& defaultMu() {
  static std::mutex m;
  return m;
}
std::function<std::string()>& defaultUserAgent() {
  static std::function<std::string()> f;
  return f;
}
// Returns a copy, so the provider is called after the lock is released and may itself set a new
// default without deadlock.
std::function<std::string()> userAgentOf(const std::function<std::string()>& own) {
  if (own) return own;
  std::lock_guard lock(defaultMu());
  return defaultUserAgent();
}
}  // namespace

// The URL finds the job and the id finds the callback within it. Ids are not reused, so a token
// kept after its job ended does not match the callbacks of a later job for the same URL.
struct ImageDownloader::Token {
  std::string url;
  uint64_t id = 0;
};

struct ImageDownloader::State : std::enable_shared_from_this<ImageDownloader::State> {
  struct Callback {
    uint64_t id;
    Progress progress;
    Completed completed;
  };
  struct Job {
    std::vector<Callback> callbacks;
    int priority = 0;  // higher starts first
    uint64_t order = 0;
    std::unique_ptr<HTTPClient> client;  // set while running
  };

  // start holds references to a key and its job, and std::map keeps those valid while other
  // entries come and go.
  std::map<std::string, Job> jobs;
  std::vector<std::pair<std::string, std::string>> headers;
  std::function<std::string()> userAgent;
  int maxConcurrent = 6;
  double timeout = 15;
  // Counts the jobs whose client is set. Code that starts or drops a running job must change both
  // together.
  int running = 0;
  uint64_t nextId = 0;
  uint64_t nextOrder = 0;

  // Picks the highest priority, then the lowest order: of (0, order 1), (1, order 3) and (1, order
  // 2), the last starts first. start sets the client, so the next scan skips that job and the loop
  // moves on.
  void startWaiting() {
    while (running < maxConcurrent) {
      Job* best = nullptr;
      const std::string* bestUrl = nullptr;
      for (auto& [url, job] : jobs) {
        if (job.client) continue;
        if (!best || job.priority > best->priority || (job.priority == best->priority && job.order < best->order)) {
          best = &job;
          bestUrl = &url;
        }
      }
      if (!best) return;
      start(*bestUrl, *best);
    }
  }

  void start(const std::string& url, Job& job) {
    ++running;
    job.client = std::make_unique<HTTPClient>();
    HTTPRequest request;
    request.method = "GET";
    request.url = url;
    request.timeoutSeconds = timeout;
    for (const auto& [name, value] : headers) request.setHeader(name, value);
    request.setHeader("Accept", "image/*;q=0.8");
    if (auto agent = userAgentOf(userAgent)) request.setHeader("User-Agent", agent());
    // The counter is shared by all downloaders of the process, because their files go to the same
    // directory and must not get the same name.
    static std::atomic<uint64_t> fileCounter{0};
    std::string path = kit::fs::join(kit::Sandbox::tmp(), "lq-image-" + std::to_string(++fileCounter));
    std::weak_ptr<State> weak = weak_from_this();
    job.client->download(
        request, path,
        [weak, url](const DownloadProgress& p) {
          auto self = weak.lock();
          if (!self) return;
          auto it = self->jobs.find(url);
          if (it == self->jobs.end()) return;
          // Iterates over a copy, since a callback may cancel or add requests and so change the
          // vector or erase the job.
          auto callbacks = it->second.callbacks;
          for (const auto& cb : callbacks) {
            if (cb.progress) cb.progress(p.totalBytesRead, p.totalBytesExpected.value_or(-1));
          }
        },
        [weak, url, path](const HTTPResult& result) {
          auto self = weak.lock();
          if (!self) {
            kit::fs::remove(path);
            return;
          }
          if (!result.ok()) {
            kit::fs::remove(path);
            self->finish(url, nullptr, {}, result.error);
            return;
          }
          // Read and decode off the main thread.
          kit::Queue::global().async([weak, url, path] {
            // An unreadable file becomes empty data, which yields no image and is reported below
            // as a decoding error.
            std::string data = kit::fs::readFile(path).value_or(std::string());
            kit::fs::remove(path);
            kit::ImagePtr image =
                data.empty() ? nullptr : kit::Image::imageWithData(data, ImageCache::scaleForKey(url));
            kit::RunLoop::main().post([weak, url, image, data = std::move(data)] {
              auto self = weak.lock();
              if (!self) return;
              std::optional<kit::Error> error;
              if (!image) {
                error = kit::Error{kit::kURLErrorDomain, kit::url_error::kCannotDecodeContentData,
                                   "the downloaded data is not a picture"};
              }
              self->finish(url, image, data, error);
            });
          });
        });
  }

  // The job is taken out of the table and its slot released before the callbacks run, so a
  // callback that asks for the same URL again creates a new job instead of joining the finished
  // one. A result whose URL has no job is dropped.
  void finish(const std::string& url, kit::ImagePtr image, const std::string& data,
              const std::optional<kit::Error>& error) {
    auto it = jobs.find(url);
    if (it == jobs.end()) return;
    auto callbacks = std::move(it->second.callbacks);
    auto client = std::move(it->second.client);
    jobs.erase(it);
    requests::ended();
    --running;
    // The client finished its one request; it is released after this turn.
    kit::RunLoop::main().post([client = std::shared_ptr<HTTPClient>(std::move(client))] {});
    for (const auto& cb : callbacks) {
      if (cb.completed) cb.completed(image, data, error, true);
    }
    startWaiting();
  }
};

std::shared_ptr<ImageDownloader> ImageDownloader::sharedDownloader() {
  return kit::Singleton<ImageDownloader>::get();
}

ImageDownloader::ImageDownloader() : state_(std::make_shared<State>()) {}

ImageDownloader::~ImageDownloader() {
  cancelAllDownloads();
}

std::shared_ptr<ImageDownloader::Token> ImageDownloader::downloadImageWithURL(const std::string& url, unsigned options,
                                                                              Progress progress, Completed completed) {
  LQ_EXPECTS(kit::isMainThread());
  auto token = std::make_shared<Token>(Token{url, ++state_->nextId});
  // High priority wins when both flags are set.
  int priority = (options & WebImageHighPriority) ? 1 : (options & WebImageLowPriority) ? -1 : 0;
  auto [it, isNew] = state_->jobs.try_emplace(url);
  State::Job& job = it->second;
  if (isNew) {
    // Counted once per job, not per request; finish, cancel and cancelAllDownloads balance it when
    // the job goes.
    requests::began();
    job.priority = priority;
    job.order = ++state_->nextOrder;
  } else {
    // A joining request can raise a waiting job's priority but not lower it: -1 joined by a high
    // one becomes 1. The order stays, so the job keeps its place among equals.
    job.priority = std::max(job.priority, priority);
  }
  // The callback must be in the job before startWaiting, which may start the download at once.
  job.callbacks.push_back({token->id, std::move(progress), std::move(completed)});
  state_->startWaiting();
  return token;
}

void ImageDownloader::cancel(const std::shared_ptr<Token>& token) {
  if (!token) return;
  auto it = state_->jobs.find(token->url);
  if (it == state_->jobs.end()) return;
  auto& callbacks = it->second.callbacks;
  std::erase_if(callbacks, [&](const State::Callback& cb) { return cb.id == token->id; });
  if (!callbacks.empty()) return;
  // A waiting job has no client and holds no slot, so the count drops just for a running one.
  if (it->second.client) {
    it->second.client->cancel();
    --state_->running;
  }
  // The cancelled client is released on a later turn (its own tasks may still be unwinding).
  kit::RunLoop::main().post([client = std::shared_ptr<HTTPClient>(std::move(it->second.client))] {});
  state_->jobs.erase(it);
  requests::ended();
  state_->startWaiting();
}

// Calls no completion itself: the callbacks are discarded with their jobs. Tokens still held by
// callers then find no job, and cancelling them does nothing.
void ImageDownloader::cancelAllDownloads() {
  for (auto& [url, job] : state_->jobs) {
    if (job.client) job.client->cancel();
  }
  requests::ended(state_->jobs.size());
  state_->jobs.clear();
  state_->running = 0;
}

void ImageDownloader::setValueForHTTPHeaderField(const std::optional<std::string>& value, const std::string& field) {
  auto& headers = state_->headers;
  // Removing first keeps one entry per name. The comparison is case-sensitive, so "Accept" and
  // "accept" are separate entries. Headers are read when a job starts, so a change also reaches
  // the jobs still waiting.
  std::erase_if(headers, [&](const auto& h) { return h.first == field; });
  if (value) headers.emplace_back(field, *value);
}

std::optional<std::string> ImageDownloader::valueForHTTPHeaderField(const std::string& field) const {
  for (const auto& [name, value] : state_->headers) {
    if (name == field) return value;
  }
  return std::nullopt;
}

void ImageDownloader::setUserAgentProvider(std::function<std::string()> provider) {
  state_->userAgent = std::move(provider);
}

std::optional<std::string> ImageDownloader::userAgent() const {
  auto agent = userAgentOf(state_->userAgent);
  if (!agent) return std::nullopt;
  return agent();
}

void ImageDownloader::setDefaultUserAgentProvider(std::function<std::string()> provider) {
  std::lock_guard lock(defaultMu());
  defaultUserAgent() = std::move(provider);
}

int ImageDownloader::maxConcurrentDownloads() const {
  return state_->maxConcurrent;
}
void ImageDownloader::setMaxConcurrentDownloads(int count) {
  // With a limit of 0 startWaiting would start nothing, so at least one slot is kept. Lowering the
  // limit does not stop downloads already running.
  state_->maxConcurrent = std::max(1, count);
}
double ImageDownloader::downloadTimeout() const {
  return state_->timeout;
}
void ImageDownloader::setDownloadTimeout(double seconds) {
  state_->timeout = seconds;
}
size_t ImageDownloader::currentDownloadCount() const {
  return state_->jobs.size();
}

}  // namespace lq
