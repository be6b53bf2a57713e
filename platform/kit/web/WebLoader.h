#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "kit/core/Error.h"

namespace kit {

// One fetch of a web view: a page or one of its pictures.
struct WebFetch {
  std::string url;
  std::string userAgent;
  // The page the fetch belongs to (the page itself for a main-frame load).
  std::string mainDocumentURL;
  double timeoutSeconds = 60;
};

struct WebFetchResult {
  std::optional<Error> error;
  std::string body;
  std::string url;               // after redirects
  std::string mimeType;          // lower case, without parameters
  std::string textEncodingName;  // the Content-Type's charset parameter ("" when none)
};

// How web views reach the network: the host installs a loader over its HTTP client (user agent,
// cookies, time-outs and the answer limit are the loader's). Without one, a web view's http and
// https loads stay open until a test finishes or fails them.
class WebLoader {
 public:
  using Completion = std::function<void(const WebFetchResult&)>;
  virtual ~WebLoader() = default;
  // Fetches the address; the completion runs once, on the main loop.
  virtual void fetch(const WebFetch& fetch, Completion completion) = 0;

  static std::shared_ptr<WebLoader> shared();
  static void setShared(std::shared_ptr<WebLoader> loader);
};

// Installs a loader for a scope and puts the earlier one back.
class ScopedWebLoader {
 public:
  explicit ScopedWebLoader(std::shared_ptr<WebLoader> loader) : previous_(WebLoader::shared()) {
    WebLoader::setShared(std::move(loader));
  }
  ~ScopedWebLoader() { WebLoader::setShared(previous_); }
  ScopedWebLoader(const ScopedWebLoader&) = delete;
  ScopedWebLoader& operator=(const ScopedWebLoader&) = delete;

 private:
  std::shared_ptr<WebLoader> previous_;
};

}  // namespace kit
