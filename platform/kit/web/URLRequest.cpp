/*
 * Takes addresses apart and joins references to a base by plain string work, keeping no state
 * between calls. urlHost and urlResolve both ask urlScheme first: without a scheme there is no
 * host, and a base without one cannot resolve anything. urlResolve tries the short forms of a
 * reference first, so only one with a path of its own gets as far as the merge and
 * removeDotSegments.
 */
#include "kit/web/URLRequest.h"

#include <cctype>
#include <vector>

namespace kit {

namespace {
std::string lower(std::string s) {
  // The cast matters: tolower is undefined for negative values, which bytes past 0x7F are where
  // char is signed.
  for (auto& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return s;
}
}  // namespace

std::string urlScheme(const std::string& url) {
  auto colon = url.find(':');
  if (colon == std::string::npos || colon == 0) return {};
  if (!std::isalpha(static_cast<unsigned char>(url[0]))) return {};
  // A colon further on does not make a scheme: in "a/b:c" the slash fails here, so it stays a
  // relative reference.
  for (size_t i = 1; i < colon; ++i) {
    unsigned char c = static_cast<unsigned char>(url[i]);
    if (!std::isalnum(c) && c != '+' && c != '-' && c != '.') return {};
  }
  return lower(url.substr(0, colon));
}

std::string urlHost(const std::string& url) {
  auto scheme = urlScheme(url);
  if (scheme.empty()) return {};
  size_t start = scheme.size() + 1;
  if (url.compare(start, 2, "//") != 0) return {};
  start += 2;
  size_t end = url.find_first_of("/?#", start);
  std::string authority = url.substr(start, end == std::string::npos ? std::string::npos : end - start);
  if (auto at = authority.rfind('@'); at != std::string::npos) authority = authority.substr(at + 1);
  // A bracketed IPv6 host has colons of its own, so it is taken before the port is cut: "[::1]:80"
  // gives "[::1]".
  if (!authority.empty() && authority[0] == '[') {
    auto close = authority.find(']');
    return lower(authority.substr(0, close == std::string::npos ? std::string::npos : close + 1));
  }
  if (auto colon = authority.find(':'); colon != std::string::npos) authority = authority.substr(0, colon);
  return lower(authority);
}

std::string urlFragment(const std::string& url) {
  auto hash = url.find('#');
  return hash == std::string::npos ? std::string() : url.substr(hash + 1);
}

namespace {

// The path with its "." and ".." segments removed (a leading "/" kept).
std::string removeDotSegments(const std::string& path) {
  std::vector<std::string> out;
  size_t at = path.empty() || path[0] != '/' ? 0 : 1;
  bool trailing = false;
  // Running up to and including size() yields an empty last segment after a final slash, which
  // keeps "/a/" from becoming "/a".
  while (at <= path.size()) {
    size_t end = path.find('/', at);
    if (end == std::string::npos) end = path.size();
    std::string seg = path.substr(at, end - at);
    trailing = end == path.size() && (seg == "." || seg == "..");
    if (seg == "..") {
      // A ".." with nothing left to remove is dropped, so a path cannot climb above its root.
      if (!out.empty()) out.pop_back();
    } else if (seg != ".") {
      out.push_back(seg);
    }
    at = end + 1;
  }
  std::string r = !path.empty() && path[0] == '/' ? "/" : "";
  for (size_t i = 0; i < out.size(); ++i) r += (i ? "/" : "") + out[i];
  // A final dot segment names a directory: "/a/b/.." leaves "/a", which becomes "/a/".
  if (trailing && (r.empty() || r.back() != '/')) r += '/';
  return r;
}

}  // namespace

std::string urlResolve(const std::string& base, const std::string& reference) {
  if (!urlScheme(reference).empty()) return reference;
  std::string scheme = urlScheme(base);
  if (scheme.empty()) return reference;
  if (reference.rfind("//", 0) == 0) return scheme + ":" + reference;
  std::string noFragment = base.substr(0, base.find('#'));
  if (reference.empty()) return noFragment;
  if (reference[0] == '#') return noFragment + reference;
  // The base's origin ("scheme://authority") and path.
  size_t pathStart = scheme.size() + 1;
  bool authority = noFragment.compare(pathStart, 2, "//") == 0;
  if (authority) {
    pathStart = noFragment.find_first_of("/?", pathStart + 2);
    if (pathStart == std::string::npos) pathStart = noFragment.size();
  }
  std::string origin = noFragment.substr(0, pathStart);
  std::string rest = noFragment.substr(pathStart);
  std::string path = rest.substr(0, rest.find('?'));
  if (reference[0] == '?') return origin + path + reference;
  // The query and fragment are set aside so that dots and slashes in them are left alone.
  size_t tail = reference.find_first_of("?#");
  std::string refPath = reference.substr(0, tail);
  std::string refTail = tail == std::string::npos ? "" : reference.substr(tail);
  if (refPath[0] != '/') {
    auto slash = path.rfind('/');
    // The base's last segment gives way: "/a/b" with "../c" makes "/a/../c", then "/c". An empty
    // path after an authority counts as "/".
    refPath = (slash != std::string::npos ? path.substr(0, slash + 1) : authority ? "/" : "") + refPath;
  }
  return origin + (authority || refPath[0] == '/' ? removeDotSegments(refPath) : refPath) + refTail;
}

}  // namespace kit
