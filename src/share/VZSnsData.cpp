/*
 * Converts the service's account record into fields and keeps one sync switch per site in the user
 * defaults. Site codes pass through parseSupportSite and parseStringToSupportSite, so the stored
 * keys and the parsed records recognise the same four sites.
 */
#include "share/VZSnsData.h"

#include <mutex>
#include <nlohmann/json.hpp>

#include "kit/core/Clock.h"
#include "kit/stores/UserDefaults.h"
#include "lq/Convert.h"

namespace {

constexpr const char* kSyncStatusKey = "Sns_Sync_Status_Key";

std::string syncKey(int64_t site) {
  return std::string(kSyncStatusKey) + "_" + VZSnsData::parseSupportSite(site);
}

std::mutex& writeLock() {
  static std::mutex mu;
  return mu;
}

}  // namespace

bool VZSnsData::isExpired() const {
  if (!expTime) return true;
  // One hour of margin: 3599 seconds left counts as expired, 3600 does not.
  return *expTime - kit::Clock::current().date() < 3600;
}

std::string VZSnsData::parseSiteNameBySupportSite(int64_t site) {
  switch (site) {
    case VZSupportSiteSina:
      return "微博";
    case VZSupportSiteQQZone:
      return "QQ空间";
    case VZSupportSiteFacebook:
      return "脸书";
    case VZSupportSiteWeChat:
      return "微信";
    default:
      return "";
  }
}

std::string VZSnsData::parseSupportSite(int64_t site) {
  switch (site) {
    case VZSupportSiteSina:
    case VZSupportSiteQQZone:
    case VZSupportSiteFacebook:
    case VZSupportSiteWeChat:
      return std::to_string(site);
    default:
      return "";
  }
}

int64_t VZSnsData::parseStringToSupportSite(const std::optional<std::string>& text) {
  if (!text) return VZSupportSiteNone;
  for (int64_t site : {VZSupportSiteSina, VZSupportSiteQQZone, VZSupportSiteFacebook, VZSupportSiteWeChat}) {
    // Matches the exact decimal text, so "8" gives 8 but "08" gives 0.
    if (*text == std::to_string(site)) return site;
  }
  return VZSupportSiteNone;
}

void VZSnsData::updateSyncStatus(bool on) const {
  if (site == VZSupportSiteNone) return;
  // Keeps the write and its synchronize together when several threads store switches; the read in
  // getSyncStatus does not take this lock.
  std::lock_guard lock(writeLock());
  auto& defaults = kit::UserDefaults::standard();
  defaults.setString(syncKey(site), on ? "true" : "false");
  defaults.synchronize();
}

bool VZSnsData::getSyncStatus() const {
  if (site == VZSupportSiteNone) return false;
  // A missing entry compares unequal to "true", so a site whose switch was never stored reads as
  // off.
  return kit::UserDefaults::standard().stringForKey(syncKey(site)) == std::optional<std::string>("true");
}

// Resets the whole record first, so tokenSecret and isSync, which the dictionary does not supply,
// return to their defaults on reuse.
void VZSnsData::initWithNSDictionary(const nlohmann::json* dictionary) {
  *this = VZSnsData();
  if (!dictionary || !dictionary->is_object()) return;
  const auto& d = *dictionary;
  auto text = [&d](const char* key) -> Text {
    auto it = d.find(key);
    if (it == d.end() || it->is_null()) return std::nullopt;
    return lq::convert::textOf(*it);
  };
  flag = text("flag");
  status = text("status");
  thirdUid = text("third_key");
  auto expiry = d.find("exp_time");
  // An expiry that yields no integer also becomes 0, which isExpired reports as expired.
  expTime = expiry == d.end() ? 0.0 : static_cast<double>(lq::convert::integerOf(*expiry).value_or(0));
  site = parseStringToSupportSite(text("third_type"));
  uid = text("userid");
  reFreshToken = text("refresh_token");
  modifyTime = text("modify_time");
  accessToken = text("access_token");
}
