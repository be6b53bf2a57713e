#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "kit/screens/EscapeResponder.h"
#include "kit/text/AttributedString.h"
#include "kit/views/View.h"

namespace kit {

class Button;
class Label;
class ViewController;
class Window;

enum class AlertActionStyle { Default = 0, Cancel = 1, Destructive = 2 };

// What alert views and action sheets share: a title, a message and buttons in order, each with a
// style and an optional handler. Shown, an alert sits in its own window above the application
// (the key window while it shows) with real buttons, so a tap on one (kit::input::tap) works as
// the user's; tests find the alerts on screen with Alert::presented(). An alert belongs to the
// screen in front when it is shown: the system's back closes it before any screen goes, and it
// closes when its screen leaves its navigation stack, so that no alert outlives its screen.
class Alert : public View, public EscapeResponder {
 public:
  using Handler = std::function<void()>;

  const std::string& title() const { return title_; }
  void setTitle(const std::string& t) { title_ = t, setNeedsLayout(); }
  // The message's plain text (of the attributed message when one is set).
  const std::string& message() const { return message_; }
  void setMessage(const std::string& m);
  // A message with runs of its own (colours, fonts), measured and drawn with them.
  const std::optional<AttributedString>& attributedMessage() const { return attributedMessage_; }
  void setAttributedMessage(std::optional<AttributedString> m);
  // How the box appears, numbered as the owners number it; kTransitionBounce grows the box in a
  // 0.5 s scale on the clock. Only the picture moves: the alert counts as shown, and its buttons
  // work, from the start.
  static constexpr int kTransitionBounce = 3;
  static constexpr double kBounceDuration = 0.5;
  int transitionStyle() const { return transitionStyle_; }
  void setTransitionStyle(int s) { transitionStyle_ = s; }

  // Appends a button; returns its index.
  long addButtonWithTitle(const std::string& title, AlertActionStyle style = AlertActionStyle::Default,
                          Handler handler = nullptr);
  long numberOfButtons() const { return static_cast<long>(buttons_.size()); }
  std::string buttonTitleAtIndex(long index) const;
  AlertActionStyle buttonStyleAtIndex(long index) const;
  // -1 when there is none.
  long cancelButtonIndex() const { return cancelButtonIndex_; }
  void setCancelButtonIndex(long i);
  // The button views (made when the alert is shown).
  std::shared_ptr<Button> buttonViewAtIndex(long index) const;

  bool isVisible() const { return visible_; }
  // The user's tap on a button: its handler and the delegate's click, then the dismissal.
  void clickButtonAtIndex(long index);
  // Dismisses as if the button were chosen, without the click (the platform's
  // dismissWithClickedButtonIndex).
  void dismissWithClickedButtonIndex(long index, bool animated);

  // Back: the cancel button's tap, or the tap of a lone button that is not destructive; an
  // alert with no such button stays up, and back goes no further.
  bool accessibilityPerformEscape() override;
  // The screen that was in front when the alert was shown (null when none was).
  std::shared_ptr<ViewController> owner() const { return owner_.lock(); }
  // Closes the alerts of a screen that leaves: by the cancel button's tap where there is one,
  // else without a button.
  static void closeAlertsOf(const ViewController& screen);

  // The alerts on screen, the newest last.
  static std::vector<std::shared_ptr<Alert>> presented();
  // The newest alert on screen, or null.
  static std::shared_ptr<Alert> top();

 protected:
  // Shows the alert in its window; the subclasses' show calls it.
  void present();
  // Delegate hooks of the subclasses.
  virtual void willPresent() {}
  virtual void didPresent() {}
  virtual void clicked(long index) { (void)index; }
  virtual void willDismiss(long index) { (void)index; }
  virtual void didDismiss(long index) { (void)index; }
  // Whether the alert stays open after the button's handler ran (by default none does).
  virtual bool staysOpenAfterClick(long index) const {
    (void)index;
    return false;
  }
  // Lays out the box's content; the buttons exist.
  virtual void buildBox() = 0;

  struct ButtonInfo {
    std::string title;
    AlertActionStyle style;
    Handler handler;
  };
  const std::vector<ButtonInfo>& buttonInfos() const { return buttons_; }
  std::vector<std::shared_ptr<Button>>& buttonViews() { return buttonViews_; }
  // The box holding the content and the dimming view behind it.
  std::shared_ptr<View> box_;
  std::shared_ptr<View> dim_;
  std::shared_ptr<Label> titleLabel_;
  std::shared_ptr<Label> messageLabel_;

 private:
  void makeButtons();
  void startTransition();
  std::string title_, message_;
  std::optional<AttributedString> attributedMessage_;
  int transitionStyle_ = 0;
  std::vector<ButtonInfo> buttons_;
  std::vector<std::shared_ptr<Button>> buttonViews_;
  long cancelButtonIndex_ = -1;
  bool visible_ = false;
  bool clicking_ = false;  // a button's handler runs
  std::shared_ptr<Window> window_;
  std::weak_ptr<ViewController> owner_;
};

}  // namespace kit
