#pragma once

#include <map>
#include <string>
#include <utility>
#include <vector>

namespace devservice::signature {

// 32 lower-case hexadecimal digits of the MD5 of the bytes.
std::string md5(const std::string& bytes);
// The signed text: the key, the form's keys in ascending byte order without separators, the key.
std::string source(const std::string& key, std::vector<std::string> keys);
// The keys of the form dictionary a url-encoded body was written from: "a[b]" and "a[]" come
// from the key "a".
std::vector<std::string> formKeys(const std::map<std::string, std::string>& form);
// True when `given` is the signature of one of the key lists.
bool matchesAny(const std::string& given, const std::string& key,
                const std::vector<std::vector<std::string>>& keyLists);

// A text as a url-encoded form writes it: letters, digits and "-_.~" as they are, every other byte
// as %XX (upper-case digits).
std::string formEncoded(const std::string& text);

// A url-encoded form of the fields in their order and its signature under `key`, as a client of the
// service signs what it posts (the "signature" header).
struct SignedForm {
  std::string body;
  std::string signature;
};
SignedForm signedForm(const std::string& key, const std::vector<std::pair<std::string, std::string>>& fields);

}  // namespace devservice::signature
