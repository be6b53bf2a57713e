/*
 * Keeps the API keys of the map SDK and the search SDK, each in its own shared object, so setting
 * one does not set the other. Both setters first log a description of the key, then store it as
 * given, well formed or not.
 */
#include "amap/AMapServices.h"

#include <algorithm>
#include <cctype>

#include "common/SDKCallLog.h"
#include "kit/core/Singleton.h"

namespace {
// Keys are secrets of the build: the log shows only whether one was given and its form.
std::string describeKey(const std::string& key) {
  if (key.empty()) return "(empty)";
  return AMapIsWellFormedKey(key) ? "(key)" : "(malformed key)";
}
}  // namespace

bool AMapIsWellFormedKey(const std::string& key) {
  // The lambda takes unsigned char because std::isxdigit is undefined for negative values, which a
  // plain char can hold for non-ASCII bytes.
  return key.size() == 32 && std::all_of(key.begin(), key.end(), [](unsigned char c) { return std::isxdigit(c); });
}

std::shared_ptr<MAMapServices> MAMapServices::sharedServices() {
  return kit::Singleton<MAMapServices>::get();
}

void MAMapServices::setApiKey(const std::string& key) {
  SDKCallLog::shared().record("MAMapServices", "setApiKey", {describeKey(key)});
  apiKey_ = key;
}

std::shared_ptr<AMapSearchServices> AMapSearchServices::sharedServices() {
  return kit::Singleton<AMapSearchServices>::get();
}

void AMapSearchServices::setApiKey(const std::string& key) {
  SDKCallLog::shared().record("AMapSearchServices", "setApiKey", {describeKey(key)});
  apiKey_ = key;
}
