#pragma once

#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <optional>
#include <string>

#include "kit/Forward.h"
#include "kit/lists/TableView.h"
#include "lq/Forward.h"
#include "share/VZResultDelegate.h"
#include "ui/base/VZBaseVC.h"

class VZSnsModel;

// The settings page "个人设置": the account, the common addresses, the invitation, the rating, the
// message reminder, the cache with its clearing and the about page; a signed-in user also gets
// the logout button, which takes the whole session down in a fixed order.
class VZSettingVC : public VZBaseVC,
                    public kit::TableViewDataSource,
                    public kit::TableViewDelegate,
                    public VZResultDelegate {
 public:
  ~VZSettingVC() override;
  // Makes the page's own share model and user service.
  void initWithShowBackButton(bool isShowBackButton) override;
  void viewDidLoad() override;
  void viewWillAppear(bool animated) override;
  PageAppearance pageAppearance() const override;

  const std::shared_ptr<kit::ScrollView>& contentView() const { return contentView_; }
  const std::shared_ptr<kit::TableView>& settingTableView() const { return settingTableView_; }
  // The logout button; null when nobody was signed in as the page was built.
  const std::shared_ptr<kit::Button>& editBtn() const { return editBtn_; }
  const std::shared_ptr<VZSnsModel>& snsModel() const { return snsModel_; }
  void setSnsModel(std::shared_ptr<VZSnsModel> model);
  const std::optional<std::string>& appCache() const { return appCache_; }

  // Row actions.
  void checkIsBinding();
  void goToMyCommonUseAddress();
  void inviteFriend();
  void appraiseApp();
  void switchBtnClick();
  void cleaerAppCache();
  void aboutUs();
  // Bound to no row.
  void syncSetting();
  void getRecommend();
  void checkAppVersion();

  // The logout button: asks, then logs out.
  void editBtnClick();
  // The logout itself, in its fixed order (the alert's "确定").
  void logOut();
  void getAppcache();
  void clearCache();
  // The share model finished unbinding a site.
  bool onLoginOut(int64_t site) override;

  int64_t numberOfSectionsInTableView(kit::TableView& table) override;
  int64_t numberOfRowsInSection(kit::TableView& table, int64_t section) override;
  std::shared_ptr<kit::TableViewCell> cellForRowAtIndexPath(kit::TableView& table, const kit::IndexPath& ip) override;
  std::optional<double> heightForHeaderInSection(kit::TableView& table, int64_t section) override;
  std::optional<double> heightForFooterInSection(kit::TableView& table, int64_t section) override;
  std::shared_ptr<kit::View> viewForHeaderInSection(kit::TableView& table, int64_t section) override;
  std::shared_ptr<kit::View> viewForFooterInSection(kit::TableView& table, int64_t section) override;
  void didSelectRowAtIndexPath(kit::TableView& table, const kit::IndexPath& ip) override;

 private:
  // Sends the logout with the parameters; a success shows "退出成功".
  void loginOut(const nlohmann::json& parameters);
  void startCheckAppVersion();
  void storeAnswered(const std::string& body);
  void openStorePage();

  std::shared_ptr<kit::ScrollView> contentView_;
  std::shared_ptr<kit::TableView> settingTableView_;
  std::shared_ptr<kit::Button> editBtn_;
  std::shared_ptr<VZSnsModel> snsModel_;
  std::optional<std::string> appCache_;
  bool isClearCache_ = false;
  std::shared_ptr<lq::HTTPClient> lookupClient_;
};
