#pragma once

#include <memory>

#include "account/VZShortcutDelegate.h"
#include "kit/Forward.h"
#include "kit/views/View.h"

// The social quick-login row: the heading "第三方账号快捷登录" between two lines and the buttons
// WeChat, QQ (only when the QQ app is installed), Weibo and Facebook, 50 points square and 20
// apart, centred as a group. Without the WeChat app its button is hidden and its place stays
// empty. Taps go to the delegate.
class VZShortcutVC : public kit::View {
 public:
  void initWithFrame(const kit::Rect& frame) override;

  std::shared_ptr<VZShortcutDelegate> delegate() const { return delegate_.lock(); }
  void setDelegate(std::weak_ptr<VZShortcutDelegate> d) { delegate_ = std::move(d); }
  const std::shared_ptr<kit::Label>& topLabel() const { return topLabel_; }
  const std::shared_ptr<kit::Button>& wxBtn() const { return wxBtn_; }
  const std::shared_ptr<kit::Button>& qqBtn() const { return qqBtn_; }
  const std::shared_ptr<kit::Button>& wbBtn() const { return wbBtn_; }
  const std::shared_ptr<kit::Button>& fbBtn() const { return fbBtn_; }

  void wxBtnClick();
  void loginWithTencent();
  void loginWithSina();
  void loginWithFB();

 private:
  std::weak_ptr<VZShortcutDelegate> delegate_;
  std::shared_ptr<kit::Label> topLabel_;
  std::shared_ptr<kit::Button> wxBtn_, qqBtn_, wbBtn_, fbBtn_;
};
