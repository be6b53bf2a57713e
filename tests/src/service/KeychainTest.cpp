/*
 * Saves, replaces, loads and deletes JSON values through CHKeychain, and looks into the
 * kit::Keychain store beneath it to confirm what was kept.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "kit/stores/Keychain.h"
#include "service/session/CHKeychain.h"

namespace {

TEST(CHKeychainTest, ItemsSurviveARestartUntilDeleted) {
  EXPECT_FALSE(CHKeychain::loadPropertyDataWithPropertyName("app.idfa.name"));

  CHKeychain::saveUserDataWithPropertyName("app.idfa.name", {{"app.idfa.value", "first"}});
  CHKeychain::saveUserDataWithPropertyName("app.idfa.name", {{"app.idfa.value", "second"}});
  // Reloading takes the place of a restart, so the value has to come from what was persisted.
  kit::Keychain::shared().reloadForTests();
  auto loaded = CHKeychain::loadPropertyDataWithPropertyName("app.idfa.name");
  ASSERT_TRUE(loaded);
  EXPECT_EQ(*loaded, (nlohmann::json{{"app.idfa.value", "second"}}));
  // The second save replaced the first instead of adding an account.
  EXPECT_EQ(kit::Keychain::shared().accounts("app.idfa.name").size(), 1u);

  CHKeychain::deletePropertyDataWithPropertyName("app.idfa.name");
  kit::Keychain::shared().reloadForTests();
  EXPECT_FALSE(CHKeychain::loadPropertyDataWithPropertyName("app.idfa.name"));
}

TEST(CHKeychainTest, DataThatIsNotAnArchiveLoadsAsNothing) {
  // Written straight to the store, since CHKeychain's own save takes JSON.
  kit::Keychain::shared().set("name", "name", std::string("\x01not an archive"));
  EXPECT_FALSE(CHKeychain::loadPropertyDataWithPropertyName("name"));
}

}  // namespace
