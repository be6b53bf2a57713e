#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "kit/core/Error.h"
#include "kit/graphics/Image.h"

namespace lq {

// Options of an image load (numbered as the platform's image components number them).
enum WebImageOptions : unsigned {
  WebImageRetryFailed = 1u << 0,  // try a URL whose download failed before
  WebImageLowPriority = 1u << 1,  // start after the others waiting
  WebImageCacheMemoryOnly = 1u << 2,
  WebImageRefreshCached = 1u << 4,  // download again even when cached
  WebImageHighPriority = 1u << 8,   // start before the others waiting
};

// Downloads pictures over HTTP on the main loop's behalf: at most a few at a time, the others
// waiting by priority; requests for a URL already on its way share its download. Every request
// carries the extra headers and then the User-Agent of the provider. Decoding runs off the main
// thread; progress and completions run on the main loop. Use from the main thread.
class ImageDownloader {
 public:
  // (bytes received so far, bytes expected or -1 when unknown)
  using Progress = std::function<void(int64_t receivedSize, int64_t expectedSize)>;
  // (image or null, the downloaded bytes, error, finished)
  using Completed =
      std::function<void(kit::ImagePtr image, const std::string& data, std::optional<kit::Error> error, bool finished)>;
  struct Token;

  static std::shared_ptr<ImageDownloader> sharedDownloader();
  ImageDownloader();
  ~ImageDownloader();
  ImageDownloader(const ImageDownloader&) = delete;
  ImageDownloader& operator=(const ImageDownloader&) = delete;

  std::shared_ptr<Token> downloadImageWithURL(const std::string& url, unsigned options, Progress progress,
                                              Completed completed);
  // Drops the request's callbacks; its download stops when no other request waits for it.
  void cancel(const std::shared_ptr<Token>& token);
  void cancelAllDownloads();

  // Extra request headers (a null value removes one).
  void setValueForHTTPHeaderField(const std::optional<std::string>& value, const std::string& field);
  std::optional<std::string> valueForHTTPHeaderField(const std::string& field) const;
  // The User-Agent of every request, set after the other headers so that it wins.
  void setUserAgentProvider(std::function<std::string()> provider);
  std::optional<std::string> userAgent() const;
  // The provider of downloaders that have none of their own (the application installs its
  // User-Agent here at launch).
  static void setDefaultUserAgentProvider(std::function<std::string()> provider);

  int maxConcurrentDownloads() const;
  void setMaxConcurrentDownloads(int count);
  double downloadTimeout() const;
  void setDownloadTimeout(double seconds);
  // Downloads running or waiting.
  size_t currentDownloadCount() const;

 private:
  struct State;
  std::shared_ptr<State> state_;
};

}  // namespace lq
