#pragma once

#include <memory>

#include "kit/Forward.h"
#include "share/VZResultDelegate.h"
#include "ui/base/VZBaseVC.h"

class VZSnsData;
class VZSnsModel;

// "同步设置": one white card with the rows "同步到新浪微博" and "同步到QQ空间", each with a switch
// that binds the network's account for syncing new posts (on) or signs it out (off). The switches
// start from the session's binding flags; the page is the social model's delegate and turns a
// switch back off when its binding was cancelled or failed.
class VZSyncSettingVC : public VZBaseVC, public VZResultDelegate {
 public:
  void viewDidLoad() override;
  PageAppearance pageAppearance() const override;

  void sinaSwitchClick();
  void qqBtnClick();
  // A binding that did not happen: the site's switch goes off (with a tip for a failure).
  void onFail(const nlohmann::json& object, int64_t site);
  void onSuccess(const std::shared_ptr<VZSnsData>& data);
  void loadSyncData();
  std::shared_ptr<kit::View> createLineView(double y);
  void goBack();

  // VZResultDelegate
  bool onCancel(int64_t site) override;
  bool onLoginInFailed(int64_t site, const nlohmann::json& object) override;

  const std::shared_ptr<kit::View>& backView() const { return backView_; }
  const std::shared_ptr<kit::Switch>& sinaBtn() const { return sinaBtn_; }
  const std::shared_ptr<kit::Switch>& qqBtn() const { return qqBtn_; }

 private:
  std::shared_ptr<kit::View> makeRow(double y, const char* icon, kit::Rect iconFrame, const char* text,
                                     kit::Rect labelFrame);
  std::shared_ptr<kit::Switch> makeSwitch(double y, bool on, void (VZSyncSettingVC::*handler)());

  std::shared_ptr<kit::View> backView_;
  std::shared_ptr<kit::View> topView_;
  std::shared_ptr<kit::View> bottomView_;
  std::shared_ptr<kit::Switch> sinaBtn_;
  std::shared_ptr<kit::Switch> qqBtn_;
  std::shared_ptr<VZSnsModel> snsModel_;
  std::shared_ptr<VZSnsData> sinaSyncData_;
  std::shared_ptr<VZSnsData> qqSyncData_;
};
