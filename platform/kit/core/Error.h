#pragma once

#include <cstdint>
#include <string>

namespace kit {

// A failure as a value: a domain and a code, with an optional description for people.
struct Error {
  std::string domain;
  int64_t code = 0;
  std::string localizedDescription;

  bool operator==(const Error& o) const { return domain == o.domain && code == o.code; }
};

// The platform's URL-loading error domain and codes, as transports report them.
inline constexpr const char* kURLErrorDomain = "NSURLErrorDomain";
namespace url_error {
inline constexpr int64_t kUnknown = -1;
inline constexpr int64_t kCancelled = -999;
inline constexpr int64_t kBadURL = -1000;
inline constexpr int64_t kTimedOut = -1001;
inline constexpr int64_t kUnsupportedURL = -1002;
inline constexpr int64_t kCannotFindHost = -1003;
inline constexpr int64_t kCannotConnectToHost = -1004;
inline constexpr int64_t kNetworkConnectionLost = -1005;
inline constexpr int64_t kNotConnectedToInternet = -1009;
inline constexpr int64_t kBadServerResponse = -1011;
inline constexpr int64_t kCannotDecodeContentData = -1016;
inline constexpr int64_t kCannotParseResponse = -1017;
inline constexpr int64_t kDataLengthExceedsMaximum = -1103;
inline constexpr int64_t kSecureConnectionFailed = -1200;
inline constexpr int64_t kCannotCreateFile = -3000;
inline constexpr int64_t kCannotWriteToFile = -3003;
}  // namespace url_error

}  // namespace kit
