/*
 * Puts the shared checks in front of binding an exchange code: askForCode runs them before the
 * dialog opens, maySend before the typed code is sent.
 */
#include "promo/redpackets/VZRedCodeBinding.h"

#include "foundation/values/VZStringUtil.h"
#include "foundation/views/UIViewController+HUD.h"
#include "service/session/GlobalDataModel.h"
#include "ui/base/VZBaseVC.h"
#include "ui/popups/VZCustomTextFieldAlterView.h"

namespace vzredcode {

namespace {

// A missing gdm() counts as signed out, just like a failed isLogin().
bool signedIn(VZBaseVC& screen, const std::string& tip) {
  if (screen.gdm() && screen.gdm()->isLogin()) return true;
  showErrorTip(screen, tip);
  screen.showLoginVC(false);
  return false;
}

}  // namespace

void askForCode(VZBaseVC& screen, std::weak_ptr<VZCustomTextFieldAlterViewDelegate> delegate) {
  if (!screen.checkNetWork()) {
    showErrorTip(screen, "当前没有网络,请检查您的网络");
    return;
  }
  // Reached only with a network, so an offline user is not sent to a login.
  if (!signedIn(screen, "您还没有登录呢,请您登录!~")) return;
  auto dialog = kit::make<VZCustomTextFieldAlterView>();
  dialog->initWithOkName("确定", "取消", "绑定红包兑换码", "请输入兑换码");
  dialog->setDelegate(std::move(delegate));
  dialog->customTextFieldShow();
}

bool maySend(VZBaseVC& screen, const std::string& code) {
  // Checked again because the session can end while the dialog is open.
  if (!signedIn(screen, "亲，您还没有登录呢!")) return false;
  if (!VZStringUtil::shareInstance()->isNONil(code)) {
    showErrorTip(screen, "请输入红包兑换码!~");
    return false;
  }
  return true;
}

}  // namespace vzredcode
