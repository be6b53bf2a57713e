#pragma once

#include <memory>

#include "account/VZMessageAndVoiceCodeViewDelegate.h"
#include "kit/Forward.h"
#include "kit/views/View.h"

// A small dark menu that opens downward from a point and offers "短信验证码" or "语音验证码".
// A tap beside its two buttons closes it. It is used once: closing removes it from its window.
class VZMessageAndVoiceCodeView : public kit::View {
 public:
  static constexpr double kMenuWidth = 100;
  static constexpr double kMenuHeight = 85;

  virtual void initWithFrame(const kit::Rect& frame, const kit::Point& originPoint);

  std::shared_ptr<VZMessageAndVoiceCodeViewDelegate> delegate() const { return delegate_.lock(); }
  void setDelegate(std::weak_ptr<VZMessageAndVoiceCodeViewDelegate> d) { delegate_ = std::move(d); }
  const std::shared_ptr<kit::View>& contentView() const { return contentView_; }
  const std::shared_ptr<kit::Button>& messageButton() const { return messageButton_; }
  const std::shared_ptr<kit::Button>& voiceButton() const { return voiceButton_; }

  void show();
  void dismiss();
  static std::shared_ptr<kit::Window> mainWindow();

  void messageAction();
  void voiceAction();
  void removeSelfAction();

 private:
  void setUpViews();
  std::shared_ptr<kit::Button> makeChoice(const char* title, double y, void (VZMessageAndVoiceCodeView::*action)());
  void setMenuHeight(double height);

  std::weak_ptr<VZMessageAndVoiceCodeViewDelegate> delegate_;
  kit::Point originPoint_;
  std::shared_ptr<kit::View> contentView_;
  std::shared_ptr<kit::Button> messageButton_, voiceButton_;
};
