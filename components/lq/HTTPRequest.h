#pragma once

#include <cstdint>
#include <nlohmann/json_fwd.hpp>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace lq {

// One HTTP request as the client sends it.
struct HTTPRequest {
  std::string method = "GET";
  std::string url;
  std::vector<std::pair<std::string, std::string>> headers;  // in order; a later one of the same name wins
  std::string body;
  double timeoutSeconds = 60;
  // The most decoded body bytes taken before the request fails (-1103); 0: the setting's
  // default for answers or for downloads (kit/core/Limits.h).
  int64_t maxBodyBytes = 0;

  void setHeader(const std::string& name, const std::string& value);
  std::optional<std::string> header(const std::string& name) const;  // case-insensitive
};

// What came back: the status, the headers (names in lower case) and the body.
struct HTTPResponse {
  int64_t statusCode = 0;
  std::vector<std::pair<std::string, std::string>> headers;
  std::string body;
  std::string url;

  std::optional<std::string> header(const std::string& name) const;  // case-insensitive
  // The media type of "Content-Type" without its parameters, in lower case ("" when absent).
  std::string mimeType() const;
};

// How an answer is read: the 200-299 check, the accepted media types, then JSON or raw bytes.
struct ResponseReader {
  enum class Kind { JSON, Raw };
  Kind kind = Kind::JSON;
  // Empty: any media type is accepted.
  std::set<std::string> acceptableContentTypes;

  static ResponseReader json();  // application/json, text/json, text/javascript
  static ResponseReader raw();   // any media type, the body as it is
};

// The form writer: an "application/x-www-form-urlencoded" body with the pairs in ascending key
// order; only letters, digits and "-._~/?" stay unescaped; a nested object is written under
// "key[inner]", an array's elements under "key[]". Texts are written as they are, numbers as their
// decimal text, booleans as 1 or 0; a null value writes its key alone.
namespace form {
std::string percentEscape(const std::string& text);
std::string encode(const nlohmann::json& parameters);
// Address escaping for a URL text: characters that are legal in a URL stay; the others
// (blanks, non-ASCII bytes, quotes ...) are percent-escaped as UTF-8.
std::string escapeURL(const std::string& url);
// The pairs of a query string for a GET, by the same rules as the body.
std::string appendQuery(const std::string& url, const nlohmann::json& parameters);
}  // namespace form

// The multipart writer: text parts then file parts, in the order they were appended.
class MultipartWriter {
 public:
  MultipartWriter();
  explicit MultipartWriter(std::string boundary);
  void appendPart(const std::string& name, const std::string& value);
  void appendFilePart(const std::string& name, const std::string& fileName, const std::string& mimeType,
                      const std::string& data);
  const std::string& boundary() const { return boundary_; }
  std::string contentType() const;  // "multipart/form-data; boundary=..."
  std::string body() const;

 private:
  std::string boundary_;
  std::string parts_;
};

}  // namespace lq
