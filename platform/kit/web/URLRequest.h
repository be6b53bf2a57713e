#pragma once

#include <string>

namespace kit {

enum class URLRequestCachePolicy : int {
  UseProtocolCachePolicy = 0,
  ReloadIgnoringLocalCacheData = 1,
  ReloadIgnoringLocalAndRemoteCacheData = 4,
  ReturnCacheDataElseLoad = 2,
  ReturnCacheDataDontLoad = 3,
  ReloadRevalidatingCacheData = 5,
};

// A request as the web view and the loading system take it.
struct URLRequest {
  std::string url;
  URLRequestCachePolicy cachePolicy = URLRequestCachePolicy::UseProtocolCachePolicy;
  double timeoutInterval = 60;
  // The address of the page that the request belongs to (empty: the request is for a page).
  std::string mainDocumentURL;

  static URLRequest requestWithURL(std::string u) { return URLRequest{std::move(u)}; }
  bool operator==(const URLRequest&) const = default;
};

// Parts of an address (RFC 3986 shapes; nothing is decoded). Empty when the part is missing.
std::string urlScheme(const std::string& url);    // lower-cased
std::string urlHost(const std::string& url);      // lower-cased
std::string urlFragment(const std::string& url);  // after the first '#'
// A reference of a page resolved against the page's address: an address with a scheme stays as it
// is; "//host…", "/path", "?query", "#fragment" and relative paths ("a/b", "../c") take the base's
// parts; "." and ".." segments are removed. A base without a scheme leaves the reference as it is.
std::string urlResolve(const std::string& base, const std::string& reference);

}  // namespace kit
