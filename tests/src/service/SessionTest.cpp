/*
 * Checks the stored session state, network notifications, the table of service addresses and the
 * lookup of API versions. The singletons here read from process-wide stores, so a test that needs
 * to see what was really saved calls restart(), which drops the instances and reloads the stores
 * from disk. Ordinary settings are expected in the user defaults and secrets in the keychain.
 * Tests that change shared settings put them back at their end, or later tests would see them.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "kit/core/Notification.h"
#include "kit/core/RunLoop.h"
#include "kit/core/Singleton.h"
#include "kit/stores/Bundle.h"
#include "kit/stores/FileSystem.h"
#include "kit/stores/Keychain.h"
#include "kit/stores/Sandbox.h"
#include "kit/stores/UserDefaults.h"
#include "kit/system/Reachability.h"
#include "service/VZInterface.h"
#include "service/parsing/VZApiParser.h"
#include "service/session/GlobalDataModel.h"
#include "service/session/NetworkModel.h"

namespace {

using nlohmann::json;

// Imitates a new launch. The singletons go first and both stores are reloaded before the model is
// fetched again, so a value that lived only in memory is lost. Callers must use the returned
// pointer in place of the one they held.
std::shared_ptr<GlobalDataModel> restart() {
  kit::resetSingletonsForTests();
  kit::UserDefaults::standard().reloadForTests();
  kit::Keychain::shared().reloadForTests();
  return GlobalDataModel::sharedInstance();
}

TEST(Session, FreshInstallIsEmptyAndLoggedOut) {
  auto gdm = GlobalDataModel::sharedInstance();
  EXPECT_FALSE(gdm->userId());
  EXPECT_FALSE(gdm->userSession());
  EXPECT_FALSE(gdm->user_sex());
  EXPECT_FALSE(gdm->last_storeDic());
  EXPECT_FALSE(gdm->isShowMessage());
  EXPECT_EQ(gdm->unReadChatCount(), 0);
  EXPECT_FALSE(gdm->isLogin());
}

// Login depends on both values being present, not on what they contain: two empty strings still
// count as logged in, while either one alone does not.
TEST(Session, IsLoginNeedsBothSessionAndUserId) {
  struct Row {
    std::optional<std::string> session, user;
    bool login;
  } rows[] = {{std::nullopt, std::nullopt, false},
              {"s", std::nullopt, false},
              {std::nullopt, "1", false},
              {"s", "1", true},
              {"", "", true}};
  auto gdm = GlobalDataModel::sharedInstance();
  for (const auto& row : rows) {
    gdm->setUserSession(row.session);
    gdm->setUserId(row.user);
    EXPECT_EQ(gdm->isLogin(), row.login) << row.session.value_or("-") << "/" << row.user.value_or("-");
  }
}

TEST(Session, ValuesSurviveARestartAndSecretsStayOutOfTheDefaults) {
  auto gdm = GlobalDataModel::sharedInstance();
  gdm->setUserLoginName("amy");
  gdm->setLast_PayNumber("138");
  gdm->setTag_version("7");
  gdm->setHelpMark2("3.9.7_2");
  gdm->setUser_sex(2);
  gdm->setUnReadChatCount(4);
  gdm->setIsShareToQQ(true);
  gdm->setLast_storeDic(std::make_shared<json>(json{{"store_id", 5}}));
  // Six distinct strings, so a secret saved under another one's key would show up when they are
  // read back.
  const char* secrets[] = {"PW-secret", "SESSION-secret", "IM-secret", "PAY-secret", "WB-secret", "WX-secret"};
  gdm->setPassWord(secrets[0]);
  gdm->setUserSession(secrets[1]);
  gdm->setUser_token(secrets[2]);
  gdm->setUser_finance_password(secrets[3]);
  gdm->setWeiboToken(secrets[4]);
  gdm->setWxToken(secrets[5]);

  // Flushes the defaults to disk, because the next step searches the raw file.
  ASSERT_TRUE(kit::UserDefaults::standard().synchronize());
  // An unreadable file becomes an empty string, which fails the key checks below, so the search
  // for secrets cannot pass merely because nothing was read.
  auto file = kit::fs::readFile(kit::UserDefaults::standard().filePath()).value_or("");
  for (const char* key :
       {"\"loginName\"", "\"lastpaynumber\"", "\"tagVersion\"", "\"helpmark2\"", "\"laststoredic\""}) {
    EXPECT_NE(file.find(key), std::string::npos) << key;
  }
  // Looks for the secret values themselves, so one stored under any key name in the defaults is
  // found.
  for (const char* s : secrets) EXPECT_EQ(file.find(s), std::string::npos) << s;
  // The key name must be absent as well, not just its value.
  EXPECT_EQ(file.find("userSession"), std::string::npos);

  // From here on the values can only come from the reloaded stores.
  gdm = restart();
  EXPECT_EQ(gdm->userLoginName(), "amy");
  EXPECT_EQ(gdm->last_PayNumber(), "138");
  EXPECT_EQ(gdm->tag_version(), "7");
  EXPECT_EQ(gdm->helpMark2(), "3.9.7_2");
  EXPECT_EQ(gdm->user_sex(), 2);
  EXPECT_EQ(gdm->unReadChatCount(), 4);
  EXPECT_TRUE(gdm->isShareToQQ());
  ASSERT_TRUE(gdm->last_storeDic());
  EXPECT_EQ((*gdm->last_storeDic())["store_id"], 5);
  EXPECT_EQ(gdm->passWord(), secrets[0]);
  EXPECT_EQ(gdm->userSession(), secrets[1]);
  EXPECT_EQ(gdm->user_token(), secrets[2]);
  EXPECT_EQ(gdm->user_finance_password(), secrets[3]);
  EXPECT_EQ(gdm->weiboToken(), secrets[4]);
  EXPECT_EQ(gdm->wxToken(), secrets[5]);

  gdm->setTag_version(std::nullopt);
  gdm = restart();
  EXPECT_FALSE(gdm->tag_version()) << "null removes the key";
}

// A session saved in the plain defaults is moved, not copied: the model still returns it, the old
// key is gone, and after a restart it is read back with no entry in the defaults.
TEST(Session, ASecretLeftInTheDefaultsMovesToTheKeychain) {
  // Seeded before the model is fetched, as if an earlier launch had left it there.
  kit::UserDefaults::standard().setString("userSession", "old");
  auto gdm = GlobalDataModel::sharedInstance();
  EXPECT_EQ(gdm->userSession(), "old");
  EXPECT_FALSE(kit::UserDefaults::standard().hasKey("userSession"));
  EXPECT_EQ(restart()->userSession(), "old");
}

// Logout removes the account's data but keeps device-level state such as cities, tag version and
// launch flags. A new field in the model belongs in one of the two groups below, so that its fate
// at logout is pinned down.
TEST(Session, LoginOutClearsExactlyItsList) {
  // The fields to be cleared first get a value unlike their cleared state, for example a count of
  // 3 or a flag set to true; otherwise a field that logout forgot would look cleared.
  auto gdm = GlobalDataModel::sharedInstance();
  // Cleared by logout.
  gdm->setUserLoginName("a");
  gdm->setUserName("b");
  gdm->setUserNick("c");
  gdm->setPassWord("d");
  gdm->setUserId("1");
  gdm->setUserSession("s");
  gdm->setThirdUserId("t");
  gdm->setThirdSiteType("64");
  gdm->setUserImage("i");
  gdm->setUserEmail("e");
  gdm->setLast_storeDic(std::make_shared<json>(json{{"x", 1}}));
  gdm->setUser_store_id("5");
  gdm->setUser_store_latitude("1.5");
  gdm->setUser_store_longitude("2.5");
  gdm->setUser_store_name("n");
  gdm->setUser_type("2");
  gdm->setLast_PayNumber("p");
  gdm->setLast_orderName("o");
  gdm->setUnReadMesCount(3);
  gdm->setUnReadChatCount(4);
  gdm->setUser_moible_phone("138");
  gdm->setUser_token("tk");
  gdm->setNailStore_id("9");
  gdm->setWxToken("wx");
  gdm->setUser_finance_password("fp");
  gdm->setWeiboToken("wb");
  gdm->setUser_finance_password_status(true);
  gdm->setUser_finance_issue_status(true);
  gdm->setIsShareToSina(true);
  gdm->setIsShareToQQ(true);
  // Kept.
  gdm->setUser_sex(1);
  gdm->setUser_city("杭州");
  gdm->setUser_selected_city("上海");
  gdm->setUser_selected_province("上海");
  gdm->setLast_location_city("北京");
  gdm->setLast_location_province("北京");
  gdm->setTag_version("7");
  gdm->setUser_time_stamp("ts");
  gdm->setLocalVersion("231");
  gdm->setHelpMark1("m");
  gdm->setIsCompleteLaunch(true);
  gdm->setIsCompleteUserGuide(true);
  gdm->setIsLoadCityData(true);
  gdm->setIsQuickLogin(true);

  gdm->loginOut();
  // The first pass reads the live model and the second a restarted one, which catches a field
  // reset in memory but left in the store.
  for (int pass = 0; pass < 2; ++pass) {
    SCOPED_TRACE(pass ? "after a restart" : "at once");
    for (const auto& v : {gdm->userLoginName(),
                          gdm->userName(),
                          gdm->userNick(),
                          gdm->passWord(),
                          gdm->userId(),
                          gdm->userSession(),
                          gdm->thirdUserId(),
                          gdm->thirdSiteType(),
                          gdm->userImage(),
                          gdm->userEmail(),
                          gdm->user_store_id(),
                          gdm->user_store_latitude(),
                          gdm->user_store_longitude(),
                          gdm->user_store_name(),
                          gdm->user_type(),
                          gdm->last_PayNumber(),
                          gdm->last_orderName(),
                          gdm->user_moible_phone(),
                          gdm->user_token(),
                          gdm->nailStore_id(),
                          gdm->wxToken(),
                          gdm->user_finance_password(),
                          gdm->weiboToken()}) {
      // The value is printed only when the check fails, and then v holds one, so reading it is
      // valid.
      EXPECT_FALSE(v.has_value()) << *v;
    }
    EXPECT_FALSE(gdm->last_storeDic());
    EXPECT_EQ(gdm->unReadMesCount(), 0);
    EXPECT_EQ(gdm->unReadChatCount(), 0);
    EXPECT_FALSE(gdm->user_finance_password_status());
    EXPECT_FALSE(gdm->user_finance_issue_status());
    // Logout switches this flag on, whereas a fresh install starts with it off.
    EXPECT_TRUE(gdm->isShowMessage());
    EXPECT_FALSE(gdm->isShareToSina());
    EXPECT_FALSE(gdm->isShareToQQ());
    EXPECT_EQ(gdm->user_sex(), 1);
    EXPECT_EQ(gdm->user_city(), "杭州");
    EXPECT_EQ(gdm->user_selected_city(), "上海");
    EXPECT_EQ(gdm->user_selected_province(), "上海");
    EXPECT_EQ(gdm->last_location_city(), "北京");
    EXPECT_EQ(gdm->last_location_province(), "北京");
    EXPECT_EQ(gdm->tag_version(), "7");
    EXPECT_EQ(gdm->user_time_stamp(), "ts");
    EXPECT_EQ(gdm->localVersion(), "231");
    EXPECT_EQ(gdm->helpMark1(), "m");
    EXPECT_TRUE(gdm->isCompleteLaunch());
    EXPECT_TRUE(gdm->isCompleteUserGuide());
    EXPECT_TRUE(gdm->isLoadCityData());
    // Asserted only before the restart, so this test makes no promise about whether the flag is
    // saved.
    if (pass == 0) {
      EXPECT_TRUE(gdm->isQuickLogin());
    }
    // Runs at the end of the pass so that the next one sees reloaded state.
    gdm = restart();
  }
}

TEST(NetworkModelTest, PostsByStatusAndFollowsTheWatcher) {
  std::vector<std::string> posted;
  auto& center = kit::NotificationCenter::defaultCenter();
  // The empty name subscribes to all notifications, so the block filters by name to keep unrelated
  // ones out of the list. The vector's address serves as the observer's identity.
  center.addObserver(&posted, "", [&](const kit::Notification& n) {
    if (n.name.find("Network") != std::string::npos) posted.push_back(n.name);
  });
  auto& reach = kit::Reachability::shared();
  // Set before the model is created, because creating it already evaluates the status and posts
  // the first two notifications.
  reach.setStatusForTests(kit::Reachability::Status::NotReachable);
  auto gdm = GlobalDataModel::sharedInstance();
  EXPECT_EQ(posted, (std::vector<std::string>{NetworkModel::kNotReachable, NetworkModel::kChange}));
  EXPECT_FALSE(gdm->isNetworkReachable());

  using S = kit::Reachability::Status;
  struct Step {
    S status;
    // False calls reachabilityChanged() directly, with the status left as the previous step set
    // it.
    bool watcherReports;  // a change the watcher reports, or another evaluation of the same state
    std::vector<std::string> expected;
  } steps[] = {
      {S::ReachableViaWWAN, true, {NetworkModel::kViaWWAN, NetworkModel::kChange}},
      {S::ReachableViaWWAN, false, {NetworkModel::kChange}},
      {S::ReachableViaWiFi, true, {NetworkModel::kViaWiFi, NetworkModel::kChange}},
      {S::ReachableViaWiFi, false, {NetworkModel::kViaWiFi, NetworkModel::kChange}},
      {S::ReachableViaWWAN, true, {NetworkModel::kViaWWAN, NetworkModel::kChange}},
  };
  for (const auto& step : steps) {
    // Leaves only the notifications of the current step for the comparison.
    posted.clear();
    if (step.watcherReports) {
      reach.setStatusForTests(step.status);
      // The watcher's report is handled on the main run loop, so pending work has to run before
      // the list is compared.
      kit::RunLoop::main().runPending();
    } else {
      gdm->networkModel()->reachabilityChanged();
    }
    // The order counts: the specific notification precedes kChange. A repeated WWAN status posts
    // kChange alone, while a repeated WiFi status posts both again. Going from WiFi back to WWAN
    // posts kViaWWAN once more.
    EXPECT_EQ(posted, step.expected) << int(step.status);
    EXPECT_TRUE(gdm->isNetworkReachable());
  }
  // The block refers to local variables, so it must be removed before they go out of scope.
  center.removeObserver(&posted);
}

TEST(URLTable, EnvironmentsFromTheSettings) {
  auto table = VZInterface::sharedInstance();
  EXPECT_EQ(table->networkType(), 0);
  EXPECT_EQ(table->netArray().size(), 8u);
  // Equal addresses show that the table is handed out by reference and not rebuilt on each call.
  EXPECT_EQ(&table->netArray(), &table->netArray());
  for (const auto& [key, value] : table->netArray()[0]) {
    if (!value.empty()) {
      // rfind with position 0 is a prefix test. Entries with an empty address are exempt.
      EXPECT_EQ(value.rfind("https://", 0), 0u) << key << ": production is HTTPS only";
    }
  }
  // A listed key with an empty address gives an empty string, while an unknown key gives no value;
  // callers can tell the two apart.
  EXPECT_EQ(table->getAPIWithKey("onLineSearchApi"), "");
  EXPECT_FALSE(table->getAPIWithKey("onlineapi").has_value());
  EXPECT_EQ(table->netArray()[0].size(), 21u);
  // Environments need not have the same keys: number 6 has 18 against 21 in number 0, so a lookup
  // may give no value after a switch.
  EXPECT_EQ(table->netArray()[6].size(), 18u);
  table->setNetworkType(6);
  EXPECT_FALSE(table->getAPIWithKey("onLineShareOrderList").has_value());
  table->setNetworkType(3);
  EXPECT_NE(table->getAPIWithKey("onLineImageApi"), table->netArray()[0].at("onLineImageApi"));
  // The table has 8 environments, so valid indexes are 0 to 7; 42 leaves the current choice of 3
  // untouched.
  table->setNetworkType(42);
  EXPECT_EQ(table->networkType(), 3) << "an index outside the table is refused";
  // The choice is held by a shared instance, so it goes back to production here.
  table->setNetworkType(0);
  EXPECT_EQ(table->getAPIWithKey("onLineImageApi"), table->netArray()[0].at("onLineImageApi"));
}

// Names must match exactly: a trailing slash or different letter case misses the entry for 2.4 and
// falls back to the default 2.3.
TEST(ApiVersions, ListedUnlistedAndExact) {
  auto parser = VZApiParser::sharedInstance();
  EXPECT_EQ(parser->getApiVersionWithAppName("mapi/get_post_info"), "2.4");
  EXPECT_EQ(parser->getApiVersionWithAppName("mapi/get_post_info/"), "2.3");
  EXPECT_EQ(parser->getApiVersionWithAppName("MAPI/get_post_info"), "2.3");
  EXPECT_EQ(parser->getApiVersionWithAppName("mapi/nothing"), "2.3");
  EXPECT_FALSE(parser->apiArray().empty());

  VZApiItem item("mapi/a", std::make_shared<const json>(2.5));
  VZApiItem back;
  // The item is restored into an existing object, and the version must come back as the number
  // 2.5, not as text.
  ASSERT_TRUE(kit::Archiver::unarchiveInto(kit::Archiver::archivedData(item), back));
  EXPECT_EQ(back.apiName, "mapi/a");
  EXPECT_EQ(*back.apiVersion, 2.5);
}

TEST(ApiVersions, ValuesAsTheResourceGivesThem) {
  const std::string dir = kit::Sandbox::tmp() + "/res";
  ASSERT_TRUE(kit::fs::writeFileAtomic(dir + "/api_ver.json", R"({"mapi/n": 3, "mapi/null": null, "mapi/s": "2.9"})"));
  // The resource folder is switched before the parser is fetched, so that it loads this small
  // file.
  kit::Bundle::setResourcePathForTests(dir);
  auto parser = VZApiParser::sharedInstance();
  // A whole number is turned into "3" without a decimal part, a null entry counts as unlisted, and
  // a string is passed through as it is.
  EXPECT_EQ(parser->getApiVersionWithAppName("mapi/n"), "3");
  EXPECT_EQ(parser->getApiVersionWithAppName("mapi/null"), "2.3");
  EXPECT_EQ(parser->getApiVersionWithAppName("mapi/s"), "2.9");
  ASSERT_TRUE(kit::fs::writeFileAtomic(dir + "/api_ver.json", "[1]"));
  // Parsing a file whose top level is not an object drops the earlier entries, so mapi/s goes from
  // 2.9 back to the default.
  parser->parseApiData();
  EXPECT_TRUE(parser->apiArray().empty());
  EXPECT_EQ(parser->getApiVersionWithAppName("mapi/s"), "2.3");
  // The path is process-wide, so it is pointed back at the real resources for the tests that
  // follow.
  kit::Bundle::setResourcePathForTests(std::string(LACQUER_SOURCE_DIR) + "/resources");
}

}  // namespace
