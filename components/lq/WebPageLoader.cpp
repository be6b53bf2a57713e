/*
 * Fetches a web page through its own HTTP client and turns the answer into the result the web view
 * layer takes. Cookies are asked for anew at each fetch, and the text encoding is read from the
 * Content-Type header.
 */
#include "lq/WebPageLoader.h"

#include "lq/HTTPClient.h"

#include <cctype>
#include <string>

namespace lq {
namespace {

// The charset parameter of a Content-Type ("" when it has none).
std::string charsetOf(const std::string& contentType) {
  // Tries the parameters one after another, each starting after a semicolon, until one is named
  // charset.
  for (size_t semi = contentType.find(';'); semi != std::string::npos; semi = contentType.find(';', semi + 1)) {
    size_t at = contentType.find_first_not_of(" \t", semi + 1);
    if (at == std::string::npos) break;
    std::string name;
    for (size_t i = at; i < contentType.size() && contentType[i] != '='; ++i)
      name += char(std::tolower(static_cast<unsigned char>(contentType[i])));
    while (!name.empty() && (name.back() == ' ' || name.back() == '\t')) name.pop_back();
    if (name != "charset") continue;
    size_t eq = contentType.find('=', at);
    size_t start = contentType.find_first_not_of(" \t\"'", eq + 1);
    if (start == std::string::npos) return {};
    size_t end = contentType.find_first_of(" \t\"';", start);
    // The value ends at a blank, quote or semicolon and keeps its case: text/html; Charset="UTF-8"
    // gives UTF-8.
    return contentType.substr(start, end == std::string::npos ? std::string::npos : end - start);
  }
  return {};
}

}  // namespace

WebPageLoader::WebPageLoader(CookieProvider cookies)
    : cookies_(std::move(cookies)), client_(std::make_unique<HTTPClient>()) {}

// Defined where HTTPClient is a complete type, which unique_ptr needs to delete it.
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
  // The raw reader accepts any media type, so images pass as well as HTML. The callback captures
  // only the completion, not the loader.
  client_->send(std::move(request), ResponseReader::raw(), [completion](const HTTPResult& result) {
    kit::WebFetchResult out;
    out.error = result.error;
    // After a failure only the error is set, and the other fields keep their defaults.
    if (result.ok()) {
      out.body = result.response.body;
      out.url = result.response.url;
      out.mimeType = result.response.mimeType();
      out.textEncodingName = charsetOf(result.response.header("Content-Type").value_or(""));
    }
    completion(out);
  });
}

}  // namespace lq
