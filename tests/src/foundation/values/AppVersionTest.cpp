/*
 * Checks how a store's newest version is found and ordered: two version texts are compared, the
 * version is taken from a lookup answer, and the addresses are built from settings. An answer goes
 * through two steps, since lookupResults gives an optional list and storeVersion is called only
 * when there is one. The address test writes to the shared settings first, because the address
 * calls take no arguments.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "foundation/values/VZAppVersion.h"
#include "kit/stores/Settings.h"

namespace {

TEST(AppVersion, TextsCompareByTheirNumbers) {
  struct Case {
    const char *a, *b;
    int order;
  };
  // Parts compare as numbers, so 10 beats 9 and "3.10" follows "3.9", where plain text order would
  // reverse them. A missing part counts as zero: "3.9" equals "3.9.0".
  for (const Case& c : {Case{"3.9", "3.10", -1}, Case{"3.10", "3.9", 1}, Case{"3.9", "3.9", 0}, Case{"3.9.1", "3.9", 1},
                        Case{"3.9", "3.9.0", 0}, Case{"231", "232", -1}, Case{"", "1", -1}}) {
    EXPECT_EQ(vzappversion::compare(c.a, c.b), c.order) << c.a << " / " << c.b;
  }
}

TEST(AppVersion, LookupAnswersGiveTheFirstResultsVersionOrNothing) {
  struct Case {
    const char* body;
    bool hasResults;
    std::optional<std::string> version;
  };
  for (const Case& c :
       {Case{R"({"results":[{"version":"3.4"},{"version":"9"}]})", true, "3.4"},
        Case{R"({"results":[]})", true, std::nullopt}, Case{R"({"results":[{"trackName":"x"}]})", true, std::nullopt},
        Case{R"({"results":[{"version":34}]})", true, std::nullopt}, Case{R"({"resultCount":0})", false, std::nullopt},
        Case{R"({"results":{"version":"3.4"}})", false, std::nullopt}, Case{"<html>", false, std::nullopt},
        Case{"", false, std::nullopt}}) {
    // An empty results array is an answer without a version, while a missing key, a results object
    // or a body that is not JSON gives no list at all.
    const auto results = vzappversion::lookupResults(c.body);
    EXPECT_EQ(results.has_value(), c.hasResults) << c.body;
    EXPECT_EQ(results ? vzappversion::storeVersion(*results) : std::nullopt, c.version) << c.body;
  }
}

TEST(AppVersion, StoreAddressesCarryTheEncodedIdentifier) {
  auto& settings = kit::Settings::shared();
  settings.setForTests("store_lookup_url", "https://lookup.test/lookup");
  settings.setForTests("store_app_page", "itms-apps://store.test/app/id");
  // The space must arrive as %20 in both addresses.
  settings.setForTests("app_store_id", "12 34");
  EXPECT_EQ(vzappversion::lookupAddress(), "https://lookup.test/lookup?id=12%2034");
  EXPECT_EQ(vzappversion::storePage(), "itms-apps://store.test/app/id12%2034");
}

}  // namespace
