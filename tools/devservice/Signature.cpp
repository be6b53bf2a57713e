/*
 * Computes the MD5 signature that goes with a posted form and checks a received one. Both
 * directions share one path: source builds a text from the secret and the form's key names, and
 * md5 turns it into hexadecimal digits. signedForm uses it for sending, matchesAny for checking
 * against candidate key lists.
 */
#include "devservice/Signature.h"

#include <openssl/crypto.h>
#include <openssl/evp.h>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <set>

namespace devservice::signature {

std::string md5(const std::string& bytes) {
  unsigned char digest[EVP_MAX_MD_SIZE];
  unsigned int length = 0;
  EVP_Digest(bytes.data(), bytes.size(), digest, &length, EVP_md5(), nullptr);
  std::string out;
  char hex[3];
  for (unsigned i = 0; i < length; ++i) {
    std::snprintf(hex, sizeof hex, "%02x", digest[i]);
    out += hex;
  }
  return out;
}

std::string source(const std::string& key, std::vector<std::string> keys) {
  // The list is taken by value, so sorting leaves the caller's order alone. With key "k", {"b",
  // "a"} gives "kabk".
  std::sort(keys.begin(), keys.end());
  std::string text = key;
  for (const auto& k : keys) text += k;
  return text + key;
}

std::vector<std::string> formKeys(const std::map<std::string, std::string>& form) {
  std::set<std::string> keys;
  // Without a bracket find returns npos and the whole name stays; "a[0]" and "a[1]" collapse into
  // one "a".
  for (const auto& [k, v] : form) keys.insert(k.substr(0, k.find('[')));
  return {keys.begin(), keys.end()};
}

bool matchesAny(const std::string& given, const std::string& key,
                const std::vector<std::vector<std::string>>& keyLists) {
  // Keeps the fixed-length comparison below from reading past the end of given.
  if (given.size() != 32) return false;
  for (const auto& keys : keyLists) {
    std::string expected = md5(source(key, keys));
    if (CRYPTO_memcmp(expected.data(), given.data(), expected.size()) == 0) return true;
  }
  return false;
}

std::string formEncoded(const std::string& text) {
  static const char kHex[] = "0123456789ABCDEF";
  std::string out;
  for (unsigned char c : text) {
    if (std::isalnum(c) || c == '-' || c == '_' || c == '.' || c == '~') {
      out += static_cast<char>(c);
    } else {
      out += '%';
      // A slash, byte 0x2F, splits into 2 and 15 and becomes "%2F".
      out += kHex[c >> 4];
      out += kHex[c & 15];
    }
  }
  return out;
}

SignedForm signedForm(const std::string& key, const std::vector<std::pair<std::string, std::string>>& fields) {
  SignedForm form;
  std::vector<std::string> keys;
  for (const auto& [k, v] : fields) {
    form.body += (form.body.empty() ? "" : "&") + formEncoded(k) + "=" + formEncoded(v);
    keys.push_back(k);
  }
  form.signature = md5(source(key, std::move(keys)));
  return form;
}

}  // namespace devservice::signature
