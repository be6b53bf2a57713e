#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <set>
#include <string>

#include "kit/core/Error.h"
#include "kit/graphics/Image.h"
#include "lq/images/ImageCache.h"
#include "lq/images/ImageDownloader.h"

namespace lq {

// One image load; cancelling it drops its completion (the download stops when nobody else
// waits for it).
class WebImageOperation {
 public:
  void cancel();
  bool isCancelled() const { return cancelled_; }

 private:
  friend class WebImageManager;
  bool cancelled_ = false;
  std::weak_ptr<ImageDownloader> downloader_;
  std::shared_ptr<ImageDownloader::Token> token_;
  std::function<void()> onCancel_;
};

// Loads a URL's picture from the caches or the network and keeps what it downloads, under the
// URL's text. A URL whose download failed is not asked again (the completion gets an error at
// once) unless the load asks to retry failed URLs; a lost connection, a time-out or a
// cancellation does not count as a failure of the URL. Completions run once, on the main loop
// (at once for a picture in memory). Use from the main thread.
class WebImageManager {
 public:
  using Completed = std::function<void(kit::ImagePtr image, std::optional<kit::Error> error, ImageCacheType cacheType,
                                       bool finished, const std::string& url)>;

  static std::shared_ptr<WebImageManager> sharedManager();
  WebImageManager();  // the shared cache and downloader
  WebImageManager(std::shared_ptr<ImageCache> cache, std::shared_ptr<ImageDownloader> downloader);

  const std::shared_ptr<ImageCache>& imageCache() const { return cache_; }
  const std::shared_ptr<ImageDownloader>& imageDownloader() const { return downloader_; }

  std::shared_ptr<WebImageOperation> downloadImageWithURL(const std::string& url, unsigned options,
                                                          ImageDownloader::Progress progress, Completed completed);

  std::string cacheKeyForURL(const std::string& url) const { return url; }
  // True when the memory or the disk cache holds the URL's picture.
  bool cachedImageExistsForURL(const std::string& url) const;
  bool diskImageExistsForURL(const std::string& url) const;
  bool isFailedURL(const std::string& url) const { return failedURLs_.count(url) > 0; }

  void cancelAll();
  bool isRunning() const { return running_ > 0; }

 private:
  using Done = std::function<void(kit::ImagePtr, std::optional<kit::Error>, ImageCacheType, const std::string&)>;
  void download(const std::string& url, unsigned options, ImageDownloader::Progress progress, Done done,
                const std::shared_ptr<WebImageOperation>& operation);

  std::shared_ptr<ImageCache> cache_;
  std::shared_ptr<ImageDownloader> downloader_;
  std::set<std::string> failedURLs_;
  std::set<std::shared_ptr<WebImageOperation>> operations_;
  int running_ = 0;
  std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

}  // namespace lq
