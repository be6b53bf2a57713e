#include "lq/WebPageLoader.h"

#include "lq/HTTPClient.h"

namespace lq {

WebPageLoader::WebPageLoader(CookieProvider cookies)
    : cookies_(std::move(cookies)), client_(std::make_unique<HTTPClient>()) {}

WebPageLoader::~WebPageLoader() = default;

void WebPageLoader::fetch(const kit::WebFetch& fetch, Completion completion) {
  HTTPRequest request;
  request.url = fetch.url;
  request.timeoutSeconds = fetch.timeoutSeconds > 0 ? fetch.timeoutSeconds : 60;
  request.setHeader("User-Agent", fetch.userAgent);
  request.setHeader("Accept", "text/html,application/xhtml+xml,image/*,*/*;q=0.8");
  if (cookies_) {
    std::string cookie = cookies_(fetch.url);
    if (!cookie.empty()) request.setHeader("Cookie", cookie);
  }
  client_->send(std::move(request), ResponseReader::raw(), [completion](const HTTPResult& result) {
    kit::WebFetchResult out;
    out.error = result.error;
    if (result.ok()) {
      out.body = result.response.body;
      out.url = result.response.url;
      out.mimeType = result.response.mimeType();
    }
    completion(out);
  });
}

}  // namespace lq
