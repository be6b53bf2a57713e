#pragma once

#include <nlohmann/json_fwd.hpp>
#include <optional>
#include <string>

// The installed version and the store's: the store's public lookup of the application, the
// version it sells, the application's page in the store and the comparison of version texts.
namespace vzappversion {

// Compares two version texts by their digit runs taken as numbers ("3.10" is newer than "3.9",
// "3.9.1" newer than "3.9"): below 0 when a is older, 0 when equal, above 0 when newer.
int compare(const std::string& a, const std::string& b);
// The installed build's version (the bundle's "CFBundleVersion").
std::string installed();
// The store's lookup address for the application: the "store_lookup_url" setting, "?id=" and
// the "app_store_id" setting, percent-encoded.
std::string lookupAddress();
// The application's page in the store: the "store_app_page" setting and the identifier,
// percent-encoded.
std::string storePage();
// The "results" array of a lookup answer's body; nothing when the body is no JSON object or has
// no "results" array.
std::optional<nlohmann::json> lookupResults(const std::string& body);
// The version text of the first result; nothing when there is none.
std::optional<std::string> storeVersion(const nlohmann::json& results);

}  // namespace vzappversion
