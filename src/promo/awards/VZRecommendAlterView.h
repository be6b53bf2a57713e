#pragma once

#include <memory>
#include <string>

#include "kit/Forward.h"
#include "kit/controls/TextField.h"
#include "kit/views/View.h"
#include "promo/awards/VZRecommendAlterViewDelegate.h"

// The popup in which the user types a friend's mobile number: a dimmer over the screen and a
// white panel (the number field, the opener's tip, "取消" and "发送") that springs up from below.
// The panel rises while the number is typed. Send, cancel and a tap on the dimmer all close it the
// same way; the popup checks nothing and holds its delegate until it is gone.
class VZRecommendAlterView : public kit::View, public kit::TextFieldDelegate {
 public:
  static constexpr const char* kSpringKey = "changeRecommendPoint";
  static constexpr double kTipCap = 90;
  static constexpr double kPanelExtra = 152;
  static constexpr double kEditingRaise = 60;

  using kit::View::initWithFrame;
  virtual void initWithFrame(const kit::Rect& frame, const std::string& message);
  void setUpRecommendView();
  void show();
  static std::shared_ptr<kit::Window> mainWindow();
  void cancleAction();
  void sendAction();
  void removeSelfTap();
  bool textFieldShouldBeginEditing(kit::TextField& field) override;
  bool textFieldShouldReturn(kit::TextField& field) override;

  const std::shared_ptr<VZRecommendAlterViewDelegate>& delegate() const { return delegate_; }
  void setDelegate(std::shared_ptr<VZRecommendAlterViewDelegate> d) { delegate_ = std::move(d); }
  const std::shared_ptr<kit::View>& blackView() const { return blackView_; }
  const std::shared_ptr<kit::View>& backView() const { return backView_; }
  const std::shared_ptr<kit::TextField>& phoneTextField() const { return phoneTextField_; }
  const std::shared_ptr<kit::Label>& tipsLabel() const { return tipsLabel_; }
  const std::shared_ptr<kit::Button>& cancleButton() const { return cancleButton_; }
  const std::shared_ptr<kit::Button>& sendButton() const { return sendButton_; }
  const std::string& message() const { return message_; }
  double backViewHeight() const { return backViewHeight_; }

 private:
  std::shared_ptr<VZRecommendAlterViewDelegate> delegate_;
  std::shared_ptr<kit::View> blackView_;
  std::shared_ptr<kit::View> backView_;
  std::shared_ptr<kit::TextField> phoneTextField_;
  std::shared_ptr<kit::Label> tipsLabel_;
  std::shared_ptr<kit::Button> cancleButton_;
  std::shared_ptr<kit::Button> sendButton_;
  std::string message_;
  double backViewHeight_ = 0;
  bool closing_ = false;
};
