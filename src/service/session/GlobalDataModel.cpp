/*
 * Keeps the session in memory and mirrors its persisted fields to the user defaults or, for
 * secrets, the keychain. The field tables are expanded several times with different macros, which
 * yields the loading code, the setters and the archive step from the same list. Loading fills the
 * fields directly, while later changes go through setters that update memory first and then the
 * store. Logging out uses those same setters, so memory and store are cleared together.
 */
#include "service/session/GlobalDataModel.h"

#include <nlohmann/json.hpp>

#include "kit/core/Make.h"
#include "kit/core/Singleton.h"
#include "kit/stores/FileSystem.h"
#include "kit/stores/Sandbox.h"
#include "kit/stores/UserDefaults.h"
#include "lq/Convert.h"
#include "lq/data/DiskCache.h"
#include "service/session/CHKeychain.h"
#include "service/session/VZNailerFiles.h"

namespace {

kit::UserDefaults& defaults() {
  return kit::UserDefaults::standard();
}

using lq::convert::textOf;

// An empty value removes the key, so the next start loads the field as empty again. An empty
// string is a value and is stored.
void writeText(const std::string& key, const std::optional<std::string>& value) {
  if (value) {
    defaults().setString(key, *value);
  } else {
    defaults().removeObjectForKey(key);
  }
}

void writeSecret(const std::string& key, const std::optional<std::string>& value) {
  if (value) {
    CHKeychain::saveUserDataWithPropertyName(key, *value);
  } else {
    CHKeychain::deletePropertyDataWithPropertyName(key);
  }
  defaults().removeObjectForKey(key);  // a secret never stays in the defaults
}

// A secret from the keychain; one left in the defaults by an older version moves over.
std::optional<std::string> loadSecret(const std::string& key) {
  // The keychain wins: once it has an item, a copy in the defaults is not consulted.
  if (auto v = CHKeychain::loadPropertyDataWithPropertyName(key)) return textOf(*v);
  if (defaults().hasKey(key)) {
    auto legacy = textOf(defaults().objectForKey(key));
    // The old entry is read and saved to the keychain before it is removed. One that cannot be
    // read as text is removed too and loads as nothing.
    if (legacy) CHKeychain::saveUserDataWithPropertyName(key, *legacy);
    defaults().removeObjectForKey(key);
    return legacy;
  }
  return std::nullopt;
}

}  // namespace

std::shared_ptr<GlobalDataModel> GlobalDataModel::sharedInstance() {
  return kit::Singleton<GlobalDataModel>::get(&GlobalDataModel::initData);
}

void GlobalDataModel::initData() {
  networkModel_ = kit::make<NetworkModel>();
  networkModel_->init();
// The loaders assign the fields and not the setters, so starting up does not write each value
// back. For isShowMessage this expands to isShowMessage_ = defaults().boolForKey("isShowMessage").
#define GDM_LOAD_BOOL(name, setter, key) name##_ = defaults().boolForKey(key);
#define GDM_LOAD_TEXT(name, setter, key) name##_ = textOf(defaults().objectForKey(key));
#define GDM_LOAD_SECRET(name, setter, key) name##_ = loadSecret(key);
#define GDM_LOAD_COUNT(name, setter, key) name##_ = defaults().integerForKey(key);
  GDM_BOOLS(GDM_LOAD_BOOL)
  GDM_TEXTS(GDM_LOAD_TEXT)
  GDM_SECRETS(GDM_LOAD_SECRET)
  GDM_COUNTS(GDM_LOAD_COUNT)
  auto sex = defaults().objectForKey("user_sex");
  // Stored either as a number or as text, so both 1 and "1" load as 1. Any other content leaves
  // the field empty.
  if (sex.is_number()) {
    user_sex_ = *lq::convert::integerOf(sex);
  } else if (sex.is_string()) {
    if (auto v = lq::convert::integerFromText(sex.get_ref<const std::string&>())) user_sex_ = *v;
  }
  auto store = defaults().objectForKey("laststoredic");
  // Anything but an object is dropped, so last_storeDic is either null or a dictionary; its setter
  // keeps the same rule.
  if (store.is_object()) last_storeDic_ = std::make_shared<const nlohmann::json>(std::move(store));
}

nlohmann::json GlobalDataModel::getObjectFromUserDefaults(const std::string& key) {
  return defaults().objectForKey(key);
}

void GlobalDataModel::setObjectToUserDefaults(const nlohmann::json& value, const std::string& key) {
  defaults().setObject(key, value);
}

#define GDM_DEFINE_BOOL(name, setter, key)   \
  void GlobalDataModel::setter(bool value) { \
    name##_ = value;                         \
    defaults().setBool(key, value);          \
  }
// The store is written from the field because value has been moved from by then.
#define GDM_DEFINE_TEXT(name, setter, key)   \
  void GlobalDataModel::setter(Text value) { \
    name##_ = std::move(value);              \
    writeText(key, name##_);                 \
  }
// Has the same signature as the text setters, which lets loginOut clear texts and secrets in one
// loop.
#define GDM_DEFINE_SECRET(name, setter, key) \
  void GlobalDataModel::setter(Text value) { \
    name##_ = std::move(value);              \
    writeSecret(key, name##_);               \
  }
#define GDM_DEFINE_COUNT(name, setter, key)     \
  void GlobalDataModel::setter(int64_t value) { \
    name##_ = value;                            \
    defaults().setInteger(key, value);          \
  }
GDM_BOOLS(GDM_DEFINE_BOOL)
GDM_TEXTS(GDM_DEFINE_TEXT)
GDM_SECRETS(GDM_DEFINE_SECRET)
GDM_COUNTS(GDM_DEFINE_COUNT)

void GlobalDataModel::setUser_sex(std::optional<int64_t> value) {
  user_sex_ = value;
  if (value) {
    defaults().setInteger("user_sex", *value);
  } else {
    defaults().removeObjectForKey("user_sex");
  }
}

void GlobalDataModel::setLast_storeDic(std::shared_ptr<const nlohmann::json> value) {
  if (value && !value->is_object()) value = nullptr;
  last_storeDic_ = std::move(value);
  // With no shop a JSON null is handed over, which removes the key.
  defaults().setObject("laststoredic", last_storeDic_ ? *last_storeDic_ : nlohmann::json());
}

void GlobalDataModel::archive() {
// Finding "helpmark" at position 0 is a prefix test, so "helpmark1" to "helpmark4" are skipped and
// their stored values stay as their setters last left them. Booleans and counts are not rewritten
// here either.
#define GDM_ARCHIVE_TEXT(name, setter, key) \
  if (std::string(key).rfind("helpmark", 0) != 0) writeText(key, name##_);
#define GDM_ARCHIVE_SECRET(name, setter, key) writeSecret(key, name##_);
  GDM_TEXTS(GDM_ARCHIVE_TEXT)
  GDM_SECRETS(GDM_ARCHIVE_SECRET)
  setUser_sex(user_sex_);
  setLast_storeDic(last_storeDic_);
}

// Fields not named here, such as localVersion and tag_version, survive the logout. A new field
// that belongs to the account has to be added to one of these lists.
void GlobalDataModel::loginOut() {
  // Goes back to true, not to the false that a boolean field starts with.
  setIsShowMessage(true);
  setIsShareToSina(false);
  setIsShareToQQ(false);
  // Texts and secrets share one setter type, so they fit in one list. Clearing userId and
  // userSession here is what turns isLogin false.
  for (auto setter : {&GlobalDataModel::setUserLoginName, &GlobalDataModel::setUserName, &GlobalDataModel::setUserNick,
                      &GlobalDataModel::setPassWord, &GlobalDataModel::setUserId, &GlobalDataModel::setUserSession,
                      &GlobalDataModel::setThirdUserId, &GlobalDataModel::setThirdSiteType,
                      &GlobalDataModel::setUserImage, &GlobalDataModel::setUserEmail}) {
    (this->*setter)(std::nullopt);
  }
  setLast_storeDic(nullptr);
  for (auto setter :
       {&GlobalDataModel::setUser_store_id, &GlobalDataModel::setUser_store_latitude,
        &GlobalDataModel::setUser_store_longitude, &GlobalDataModel::setUser_store_name, &GlobalDataModel::setUser_type,
        &GlobalDataModel::setLast_PayNumber, &GlobalDataModel::setLast_orderName}) {
    (this->*setter)(std::nullopt);
  }
  setUnReadMesCount(0);
  setUnReadChatCount(0);
  for (auto setter :
       {&GlobalDataModel::setUser_moible_phone, &GlobalDataModel::setUser_token, &GlobalDataModel::setNailStore_id,
        &GlobalDataModel::setWxToken, &GlobalDataModel::setUser_finance_password, &GlobalDataModel::setWeiboToken}) {
    (this->*setter)(std::nullopt);
  }
  setUser_finance_password_status(false);
  setUser_finance_issue_status(false);
  // Runs after the clearing, so it writes the emptied fields; called earlier, it would store the
  // old account's values again.
  archive();
  lq::DiskCache::globalCache()->removeAllObjects();
  // The kept technician application belongs to this account.
  vznailerfiles::removeAll();
  // So do the documents it left: the publish page's unfinished post ("describe", "money") and the
  // saved order names; the next account starts without them.
  for (const char* name : {"describe", "money", "userOrderName"}) {
    const std::string path = kit::fs::join(kit::Sandbox::documents(), name);
    if (kit::fs::exists(path)) kit::fs::remove(path);
  }
}
