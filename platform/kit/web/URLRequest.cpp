#include "kit/web/URLRequest.h"

#include <cctype>

namespace kit {

namespace {
std::string lower(std::string s) {
  for (auto& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return s;
}
}  // namespace

std::string urlScheme(const std::string& url) {
  auto colon = url.find(':');
  if (colon == std::string::npos || colon == 0) return {};
  if (!std::isalpha(static_cast<unsigned char>(url[0]))) return {};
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

}  // namespace kit
