#pragma once

#include <functional>
#include <memory>
#include <string>

#include "kit/web/WebLoader.h"

namespace lq {

class HTTPClient;

// The web views' loader over the HTTP client: each fetch sends the web view's user agent, the
// cookie the provider gives for its address (none when it gives ""), and the request's time-out;
// the body is held up to the answer limit (a larger page fails with -1103). Pages and pictures of
// any media type are taken; a status outside 200–299 fails (-1011).
class WebPageLoader : public kit::WebLoader {
 public:
  using CookieProvider = std::function<std::string(const std::string& url)>;
  explicit WebPageLoader(CookieProvider cookies = {});
  ~WebPageLoader() override;

  void fetch(const kit::WebFetch& fetch, Completion completion) override;

 private:
  CookieProvider cookies_;
  std::unique_ptr<HTTPClient> client_;
};

}  // namespace lq
