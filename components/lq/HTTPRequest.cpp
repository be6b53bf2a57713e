/*
 * Builds the texts an HTTP exchange needs: header lists searched without regard to case, form
 * bodies and query strings from JSON, escaped addresses and multipart bodies. Form data takes one
 * path: the JSON tree is flattened into key and leaf pairs, then each pair is escaped and joined,
 * and a query string reuses that result. A multipart body grows part by part under a boundary
 * fixed at construction, and its closing line is added only when the body is read.
 */
#include "lq/HTTPRequest.h"

#include <algorithm>
#include <cctype>
#include <nlohmann/json.hpp>
#include <random>

#include "lq/Convert.h"

namespace lq {

namespace {

std::string lower(std::string s) {
  // The lambda takes unsigned char because tolower is undefined for negative values, which a plain
  // char can hold for non-ASCII bytes.
  std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return std::tolower(c); });
  return s;
}

std::optional<std::string> findHeader(const std::vector<std::pair<std::string, std::string>>& headers,
                                      const std::string& name) {
  std::optional<std::string> found;
  const std::string want = lower(name);
  for (const auto& [k, v] : headers) {
    if (lower(k) == want) found = v;  // the last one wins
  }
  return found;
}

const char kHex[] = "0123456789ABCDEF";

void escapeByte(std::string& out, unsigned char c) {
  // The byte must be unsigned so that the shift gives an index from 0 to 15; 0xE9 becomes "%E9".
  out += '%';
  out += kHex[c >> 4];
  out += kHex[c & 15];
}

// Walks the tree depth first and emits one pair per leaf, so an empty object or array emits
// nothing. The pairs point into the caller's JSON, which must outlive them.
void collectPairs(const std::string& key, const nlohmann::json& value,
                  std::vector<std::pair<std::string, const nlohmann::json*>>& out) {
  if (value.is_object()) {
    std::vector<std::string> keys;
    for (auto it = value.begin(); it != value.end(); ++it) keys.push_back(it.key());
    std::sort(keys.begin(), keys.end());
    // The top level starts with an empty key, so its names stand without brackets; below it
    // {"a":{"x":1}} gives "a[x]".
    for (const auto& k : keys) collectPairs(key.empty() ? k : key + "[" + k + "]", value.at(k), out);
  } else if (value.is_array()) {
    for (const auto& element : value) collectPairs(key + "[]", element, out);
  } else {
    out.emplace_back(key, &value);
  }
}

}  // namespace

void HTTPRequest::setHeader(const std::string& name, const std::string& value) {
  const std::string want = lower(name);
  // Every entry of that name goes, whatever its case, and the new one is added at the end, so
  // replacing a header also moves it last.
  headers.erase(std::remove_if(headers.begin(), headers.end(), [&](const auto& h) { return lower(h.first) == want; }),
                headers.end());
  headers.emplace_back(name, value);
}

std::optional<std::string> HTTPRequest::header(const std::string& name) const {
  return findHeader(headers, name);
}

std::optional<std::string> HTTPResponse::header(const std::string& name) const {
  return findHeader(headers, name);
}

std::string HTTPResponse::mimeType() const {
  auto type = header("Content-Type");
  if (!type) return "";
  // Without a semicolon find returns npos and substr takes the whole value. " Text/HTML ;
  // charset=utf-8" ends as "text/html", and a value of blanks alone as "".
  std::string t = type->substr(0, type->find(';'));
  auto b = t.find_first_not_of(" \t");
  auto e = t.find_last_not_of(" \t");
  return b == std::string::npos ? "" : lower(t.substr(b, e - b + 1));
}

ResponseReader ResponseReader::json() {
  return ResponseReader{Kind::JSON, {"application/json", "text/json", "text/javascript"}};
}

ResponseReader ResponseReader::raw() {
  return ResponseReader{Kind::Raw, {}};
}

namespace form {

std::string percentEscape(const std::string& text) {
  std::string out;
  // Room for the worst case, in which each byte becomes three characters.
  out.reserve(text.size() * 3);
  for (unsigned char c : text) {
    // '&', '=', '+' and '%' are escaped, so a key or value cannot be mistaken for a separator; a
    // blank becomes "%20", not '+'.
    if (std::isalnum(c) || c == '-' || c == '.' || c == '_' || c == '~' || c == '/' || c == '?') {
      out += static_cast<char>(c);
    } else {
      escapeByte(out, c);
    }
  }
  return out;
}

std::string encode(const nlohmann::json& parameters) {
  // Pairs need names, so anything but an object, null included, gives an empty text.
  if (!parameters.is_object()) return "";
  std::vector<std::pair<std::string, const nlohmann::json*>> pairs;
  collectPairs("", parameters, pairs);
  std::string out;
  for (const auto& [key, value] : pairs) {
    if (!out.empty()) out += '&';
    out += percentEscape(key);
    // {"b":[1,2],"a":{"x":null}} becomes "a%5Bx%5D&b%5B%5D=1&b%5B%5D=2": the null leaf has no '=',
    // and the brackets are escaped with the key.
    if (!value->is_null()) out += '=' + percentEscape(convert::formText(*value));
  }
  return out;
}

std::string escapeURL(const std::string& url) {
  static const std::string kLegal = "-._~:/?#[]@!$&'()*+,;=";
  std::string out;
  for (size_t i = 0; i < url.size(); ++i) {
    unsigned char c = url[i];
    if (std::isalnum(c) || kLegal.find(static_cast<char>(c)) != std::string::npos) {
      // A '%' followed by two hex digits is kept, and a lone one becomes "%25", so escaping a text
      // twice changes nothing more. Separators such as '&' and '#' stay, so this suits whole
      // addresses, not single values.
      out += static_cast<char>(c);
    } else if (c == '%' && i + 2 < url.size() && std::isxdigit(static_cast<unsigned char>(url[i + 1])) &&
               std::isxdigit(static_cast<unsigned char>(url[i + 2]))) {
      out += '%';  // already an escape
    } else {
      escapeByte(out, c);
    }
  }
  return out;
}

std::string appendQuery(const std::string& url, const nlohmann::json& parameters) {
  std::string q = encode(parameters);
  // No pairs leave the address without a dangling '?'.
  if (q.empty()) return url;
  return url + (url.find('?') == std::string::npos ? "?" : "&") + q;
}

}  // namespace form

MultipartWriter::MultipartWriter() {
  std::random_device rd;
  std::mt19937_64 gen(rd());
  char buf[40];
  // The text is 25 characters long, 9 of prefix and 16 hex digits, and fits the buffer with its
  // terminator.
  std::snprintf(buf, sizeof buf, "Boundary+%08X%08X", static_cast<unsigned>(gen()), static_cast<unsigned>(gen()));
  boundary_ = buf;
}

// The caller's boundary must not occur inside any part, as a reader splits the body on it.
MultipartWriter::MultipartWriter(std::string boundary) : boundary_(std::move(boundary)) {}

void MultipartWriter::appendPart(const std::string& name, const std::string& value) {
  parts_ += "--" + boundary_ + "\r\nContent-Disposition: form-data; name=\"" + name + "\"\r\n\r\n" + value + "\r\n";
}

void MultipartWriter::appendFilePart(const std::string& name, const std::string& fileName, const std::string& mimeType,
                                     const std::string& data) {
  parts_ += "--" + boundary_ + "\r\nContent-Disposition: form-data; name=\"" + name + "\"; filename=\"" + fileName +
            "\"\r\nContent-Type: " + mimeType + "\r\n\r\n";
  // Appended by length, so file bytes may include zeros.
  parts_ += data;
  parts_ += "\r\n";
}

std::string MultipartWriter::contentType() const {
  return "multipart/form-data; boundary=" + boundary_;
}

std::string MultipartWriter::body() const {
  // The closing line is not stored in parts_, so more parts can follow and the body can be read
  // again.
  return parts_ + "--" + boundary_ + "--\r\n";
}

}  // namespace lq
