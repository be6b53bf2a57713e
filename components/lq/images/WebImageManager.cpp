/*
 * Answers a request for a URL's picture from the cache, or from the downloader when the cache has
 * none, and reports the outcome at most once. Each started load is an operation held in
 * operations_ until it finishes or is cancelled; whichever comes first takes it out, and the later
 * one then finds nothing to do. Closures that may outlive the manager check the weak alive_ flag
 * before they touch it. URLs that failed are remembered and refused at the next request, unless
 * its options ask for a retry.
 */
#include "lq/images/WebImageManager.h"

#include "kit/core/Expects.h"
#include "kit/core/RunLoop.h"
#include "kit/core/Singleton.h"

namespace lq {
namespace {

// -1100: the platform's "file does not exist", for an empty or blacklisted URL.
kit::Error missingURLError(const std::string& url) {
  return kit::Error{kit::kURLErrorDomain, -1100, url.empty() ? "no URL" : "the URL failed before: " + url};
}

// Failures that say nothing about the URL itself.
bool countsAsFailure(const kit::Error& e) {
  // These four conditions may be gone at the next try, so they must not put the URL into
  // failedURLs_. Any other code counts, and so does any error from another domain.
  return !(e.domain == kit::kURLErrorDomain &&
           (e.code == kit::url_error::kNotConnectedToInternet || e.code == kit::url_error::kCancelled ||
            e.code == kit::url_error::kTimedOut || e.code == kit::url_error::kNetworkConnectionLost));
}

}  // namespace

void WebImageOperation::cancel() {
  if (cancelled_) return;
  // Set before anything is called, so a second cancel(), even one made from within the calls
  // below, returns at once.
  cancelled_ = true;
  if (auto d = downloader_.lock()) d->cancel(token_);
  token_.reset();
  if (auto onCancel = std::move(onCancel_)) onCancel();
}

std::shared_ptr<WebImageManager> WebImageManager::sharedManager() {
  return kit::Singleton<WebImageManager>::get();
}

WebImageManager::WebImageManager()
    : WebImageManager(ImageCache::sharedImageCache(), ImageDownloader::sharedDownloader()) {}

WebImageManager::WebImageManager(std::shared_ptr<ImageCache> cache, std::shared_ptr<ImageDownloader> downloader)
    : cache_(std::move(cache)), downloader_(std::move(downloader)) {}

bool WebImageManager::cachedImageExistsForURL(const std::string& url) const {
  std::string key = cacheKeyForURL(url);
  return cache_->imageFromMemoryCacheForKey(key) != nullptr || cache_->diskImageExistsWithKey(key);
}

bool WebImageManager::diskImageExistsForURL(const std::string& url) const {
  return cache_->diskImageExistsWithKey(cacheKeyForURL(url));
}

std::shared_ptr<WebImageOperation> WebImageManager::downloadImageWithURL(const std::string& url, unsigned options,
                                                                         ImageDownloader::Progress progress,
                                                                         Completed completed) {
  LQ_EXPECTS(kit::isMainThread());
  auto operation = std::make_shared<WebImageOperation>();
  operation->downloader_ = downloader_;
  // Such a request ends before it is registered: the completion runs inside this call, and the
  // returned operation never counts as running.
  if (url.empty() || (!(options & WebImageRetryFailed) && isFailedURL(url))) {
    if (completed) completed(nullptr, missingURLError(url), ImageCacheType::None, true, url);
    return operation;
  }
  operations_.insert(operation);
  ++running_;
  std::weak_ptr<bool> alive = alive_;
  std::weak_ptr<WebImageOperation> weakOperation = operation;
  // The operation itself stores this closure, so a strong handle here would be a cycle that keeps
  // it alive. The result of erase tells whether the load was still open, which keeps running_ in
  // step with operations_.
  operation->onCancel_ = [this, alive, weakOperation] {
    auto op = weakOperation.lock();
    if (!alive.expired() && op && operations_.erase(op)) --running_;
  };
  Done done = [this, alive, operation, completed](kit::ImagePtr image, std::optional<kit::Error> error,
                                                  ImageCacheType type, const std::string& url) {
    if (alive.expired()) return;
    if (!operations_.erase(operation)) return;  // cancelled by cancelAll
    // By the time the completion runs the load is out of the set and the count, so isRunning()
    // called from there no longer includes it.
    --running_;
    if (!operation->isCancelled() && completed) completed(image, error, type, true, url);
  };
  // A refresh skips the cache lookup; the cached copy serves only as the fallback in download().
  if (options & WebImageRefreshCached) {
    download(url, options, std::move(progress), done, operation);
    return operation;
  }
  cache_->queryDiskCacheForKey(cacheKeyForURL(url), [this, alive, url, options, progress, done, operation](
                                                        kit::ImagePtr image, ImageCacheType type) {
    // Cancelled while the lookup ran: no download may start any more.
    if (alive.expired() || operation->isCancelled()) {
      done(nullptr, std::nullopt, ImageCacheType::None, url);
      return;
    }
    if (image) {
      done(image, std::nullopt, type, url);
      return;
    }
    download(url, options, progress, done, operation);
  });
  return operation;
}

void WebImageManager::download(const std::string& url, unsigned options, ImageDownloader::Progress progress, Done done,
                               const std::shared_ptr<WebImageOperation>& operation) {
  std::weak_ptr<bool> alive = alive_;
  // The token is kept on the operation so that cancel() can withdraw this request from the
  // downloader.
  operation->token_ =
      downloader_->downloadImageWithURL(url, options, std::move(progress),
                                        [this, alive, url, options, done](kit::ImagePtr image, const std::string& data,
                                                                          std::optional<kit::Error> error, bool) {
                                          if (alive.expired()) return;
                                          std::string key = cacheKeyForURL(url);
                                          if (image) {
                                            // A success, for instance after a retry, lifts an
                                            // earlier failure mark.
                                            failedURLs_.erase(url);
                                            cache_->storeImage(image, data, key, !(options & WebImageCacheMemoryOnly));
                                            done(image, std::nullopt, ImageCacheType::None, url);
                                            return;
                                          }
                                          if (error && countsAsFailure(*error)) failedURLs_.insert(url);
                                          if (options & WebImageRefreshCached) {
                                            // A refresh that fails keeps showing the copy at hand.
                                            if (auto cached = cache_->imageFromDiskCacheForKey(key)) {
                                              // The completion gets no error here; the Disk type
                                              // is what sets this older copy apart from a fresh
                                              // download, which reports None.
                                              done(cached, std::nullopt, ImageCacheType::Disk, url);
                                              return;
                                            }
                                          }
                                          done(nullptr, error, ImageCacheType::None, url);
                                        });
}

void WebImageManager::cancelAll() {
  // The set is emptied before any cancel() runs, so code reached from there cannot disturb the
  // loop. Dropping onCancel_ skips bookkeeping that is already done here.
  auto operations = std::move(operations_);
  operations_.clear();
  running_ = 0;
  for (const auto& op : operations) {
    op->onCancel_ = nullptr;
    op->cancel();
  }
}

}  // namespace lq
