#pragma once

#include <cstdint>
#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <optional>
#include <string>

#include "service/session/GlobalDataModelFields.h"
#include "service/session/NetworkModel.h"

// The one session and user state of the process. Each persisted property is loaded once when
// the instance is made and written through by its setter at once: ordinary values to the user
// defaults, the passwords, the session and the IM and social tokens to the keychain only.
class GlobalDataModel {
 public:
  using Text = std::optional<std::string>;

  static std::shared_ptr<GlobalDataModel> sharedInstance();
  // Creates the reachability watcher, then loads every persisted property.
  virtual void initData();
  virtual ~GlobalDataModel() = default;

  static nlohmann::json getObjectFromUserDefaults(const std::string& key);
  // Stores the value under the key (null removes it).
  static void setObjectToUserDefaults(const nlohmann::json& value, const std::string& key);

  // Rewrites the text, number and dictionary properties to their stores.
  void archive();
  // Clears the user's fields (and the offline answers, the publish page's draft and the saved
  // order names, so one account never sees another's).
  void loginOut();
  bool isLogin() const { return userSession_.has_value() && userId_.has_value(); }
  bool isNetworkReachable() const { return networkModel_ && networkModel_->networkStatus() != 0; }

#define GDM_DECLARE_BOOL(name, setter, key) \
  bool name() const {                       \
    return name##_;                         \
  }                                         \
  void setter(bool value);
#define GDM_DECLARE_TEXT(name, setter, key) \
  const Text& name() const {                \
    return name##_;                         \
  }                                         \
  void setter(Text value);
#define GDM_DECLARE_COUNT(name, setter, key) \
  int64_t name() const {                     \
    return name##_;                          \
  }                                          \
  void setter(int64_t value);
  GDM_BOOLS(GDM_DECLARE_BOOL)
  GDM_TEXTS(GDM_DECLARE_TEXT)
  GDM_SECRETS(GDM_DECLARE_TEXT)
  GDM_COUNTS(GDM_DECLARE_COUNT)

  std::optional<int64_t> user_sex() const {
    return user_sex_;
  }
  void setUser_sex(std::optional<int64_t> value);
  // The shop last picked for a post, as a dictionary; nothing when none.
  std::shared_ptr<const nlohmann::json> last_storeDic() const {
    return last_storeDic_;
  }
  void setLast_storeDic(std::shared_ptr<const nlohmann::json> value);

  // Kept in memory only.
  bool isShowingLogin() const {
    return isShowingLogin_;
  }
  void setIsShowingLogin(bool value) {
    isShowingLogin_ = value;
  }
  bool isQuickLogin() const {
    return isQuickLogin_;
  }
  void setIsQuickLogin(bool value) {
    isQuickLogin_ = value;
  }
  std::shared_ptr<NetworkModel> networkModel() const {
    return networkModel_;
  }
  void setNetworkModel(std::shared_ptr<NetworkModel> model) {
    networkModel_ = std::move(model);
  }

 private:
#define GDM_FIELD_BOOL(name, setter, key) bool name##_ = false;
#define GDM_FIELD_TEXT(name, setter, key) Text name##_;
#define GDM_FIELD_COUNT(name, setter, key) int64_t name##_ = 0;
  GDM_BOOLS(GDM_FIELD_BOOL)
  GDM_TEXTS(GDM_FIELD_TEXT)
  GDM_SECRETS(GDM_FIELD_TEXT)
  GDM_COUNTS(GDM_FIELD_COUNT)
#undef GDM_DECLARE_BOOL
#undef GDM_DECLARE_TEXT
#undef GDM_DECLARE_COUNT
#undef GDM_FIELD_BOOL
#undef GDM_FIELD_TEXT
#undef GDM_FIELD_COUNT
  std::optional<int64_t> user_sex_;
  std::shared_ptr<const nlohmann::json> last_storeDic_;
  bool isShowingLogin_ = false;
  bool isQuickLogin_ = false;
  std::shared_ptr<NetworkModel> networkModel_;
};
