#include "kf5/KFChatViewController.h"

#include "common/SDKCallLog.h"
#include "kit/controls/Button.h"
#include "kit/controls/Label.h"
#include "kit/controls/TextField.h"
#include "kit/screens/BarButtonItem.h"
#include "kit/screens/NavigationItem.h"
#include "kit/views/View.h"

namespace {
constexpr double kInputBarHeight = 50;
}  // namespace

void KFChatViewController::viewDidLoad() {
  kit::ViewController::viewDidLoad();
  auto root = view();
  root->setBackgroundColor(kit::Color::hex(0xF2F2F2));
  const kit::Rect bounds = root->bounds();

  greetingLabel_ = kit::make<kit::Label>();
  greetingLabel_->initWithFrame({15, 84, bounds.size.width - 30, 60});
  greetingLabel_->setNumberOfLines(0);
  greetingLabel_->setFont(kit::Font::system(15));
  greetingLabel_->setTextColor(kit::Color::hex(0x333333));
  greetingLabel_->setBackgroundColor(kit::Color::whiteColor());
  greetingLabel_->setText("客服：您好，请问有什么可以帮您？");
  root->addSubview(greetingLabel_);

  auto bar = kit::make<kit::View>();
  bar->initWithFrame({0, bounds.size.height - kInputBarHeight, bounds.size.width, kInputBarHeight});
  bar->setBackgroundColor(kit::Color::whiteColor());
  root->addSubview(bar);
  inputField_ = kit::make<kit::TextField>();
  inputField_->initWithFrame({10, 8, bounds.size.width - 80, kInputBarHeight - 16});
  inputField_->setBorderStyle(kit::TextBorderStyle::RoundedRect);
  inputField_->setPlaceholder("请输入您的问题");
  bar->addSubview(inputField_);
  auto send = kit::Button::buttonWithType(kit::ButtonType::Custom);
  send->setFrame({bounds.size.width - 65, 8, 55, kInputBarHeight - 16});
  send->setTitle("发送", kit::ControlStateNormal);
  send->setTitleColor(kit::Color::hex(0x333333), kit::ControlStateNormal);
  bar->addSubview(send);

  applyRightButton();
}

void KFChatViewController::setIsHideRightButton(bool hide) {
  SDKCallLog::shared().record("KFChatViewController", "setIsHideRightButton", {sdkarg::of(hide)});
  hideRightButton_ = hide;
  if (isViewLoaded()) applyRightButton();
}

void KFChatViewController::applyRightButton() {
  if (hideRightButton_) {
    navigationItem()->setRightBarButtonItem(nullptr);
    return;
  }
  auto item = kit::make<kit::BarButtonItem>();
  item->initWithTitle("留言", kit::BarButtonItemStyle::Plain,
                      [] { SDKCallLog::shared().record("KFChatViewController", "rightButton"); });
  navigationItem()->setRightBarButtonItem(item);
}

void KFChatViewController::noAgentAlertActionForTests() {
  SDKCallLog::shared().record("KFChatViewController", "noAgentAlertAction");
  if (noAgentAction_) noAgentAction_();
}
