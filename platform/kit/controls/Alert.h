#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "kit/views/View.h"

namespace kit {

class Button;
class Label;
class Window;

enum class AlertActionStyle { Default = 0, Cancel = 1, Destructive = 2 };

// What alert views and action sheets share: a title, a message and buttons in order, each with a
// style and an optional handler. Shown, an alert sits in its own window above the application
// (the key window while it shows) with real buttons, so a tap on one (kit::input::tap) works as
// the user's; tests find the alerts on screen with Alert::presented().
class Alert : public View {
 public:
  using Handler = std::function<void()>;

  const std::string& title() const { return title_; }
  void setTitle(const std::string& t) { title_ = t, setNeedsLayout(); }
  const std::string& message() const { return message_; }
  void setMessage(const std::string& m) { message_ = m, setNeedsLayout(); }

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
  std::string title_, message_;
  std::vector<ButtonInfo> buttons_;
  std::vector<std::shared_ptr<Button>> buttonViews_;
  long cancelButtonIndex_ = -1;
  bool visible_ = false;
  std::shared_ptr<Window> window_;
};

}  // namespace kit
