#pragma once

#include <cstdint>
#include <nlohmann/json_fwd.hpp>
#include <optional>
#include <string>

// The social sites, by their codes.
enum VZSupportSite : int64_t {
  VZSupportSiteNone = 0,
  VZSupportSiteSina = 2,
  VZSupportSiteQQZone = 8,
  VZSupportSiteFacebook = 32,
  VZSupportSiteWeChat = 64,
};

// One social account bound to the program, by site: its tokens and the site's sync switch
// (whether new posts are also published there). Lives in memory; only the sync switch persists,
// in the user defaults under "Sns_Sync_Status_Key_<site code>", as "true" or "false".
class VZSnsData {
 public:
  using Text = std::optional<std::string>;

  Text flag;
  Text status;
  Text thirdUid;                  // the user's id at the site
  std::optional<double> expTime;  // when the access token expires, seconds since 1970
  int64_t site = VZSupportSiteNone;
  Text uid;
  Text reFreshToken;
  Text modifyTime;
  Text accessToken;
  Text tokenSecret;
  bool isSync = false;

  // Fills the record from the service's record ("flag", "status", "third_key", "exp_time" in
  // seconds since 1970, "third_type", "userid", "refresh_token", "modify_time",
  // "access_token"); a missing "exp_time" reads as 0. No dictionary: every field empty.
  void initWithNSDictionary(const nlohmann::json* dictionary);

  // True when the token expires within the next hour (or has); no expiry counts as expired.
  bool isExpired() const;
  std::string parseSiteName() const { return parseSiteNameBySupportSite(site); }

  // "微博", "QQ空间", "脸书", "微信"; the empty text for any other code.
  static std::string parseSiteNameBySupportSite(int64_t site);
  // The code's decimal text for the four sites, else the empty text.
  static std::string parseSupportSite(int64_t site);
  // The inverse; any other text (or none) gives 0.
  static int64_t parseStringToSupportSite(const std::optional<std::string>& text);

  // Stores the site's sync switch (nothing for site 0); does not change isSync.
  void updateSyncStatus(bool on) const;
  // The stored switch: true only when the entry is "true".
  bool getSyncStatus() const;
};
