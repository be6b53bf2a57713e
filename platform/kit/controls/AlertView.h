#pragma once

#include <memory>
#include <string>
#include <vector>

#include "kit/controls/Alert.h"

namespace kit {

class AlertView;
class TextField;

enum class AlertViewStyle { Default = 0, SecureTextInput = 1, PlainTextInput = 2, LoginAndPasswordInput = 3 };

class AlertViewDelegate {
 public:
  virtual ~AlertViewDelegate() = default;
  virtual void clickedButtonAtIndex(AlertView&, long index) { (void)index; }
  virtual void willPresentAlertView(AlertView&) {}
  virtual void didPresentAlertView(AlertView&) {}
  virtual void willDismissWithButtonIndex(AlertView&, long index) { (void)index; }
  virtual void didDismissWithButtonIndex(AlertView&, long index) { (void)index; }
  virtual void alertViewCancel(AlertView&) {}
  virtual bool alertViewShouldEnableFirstOtherButton(AlertView&) { return true; }
};

// A centred dialog: title, message, optional text fields and buttons. Made with initWithTitle
// (the cancel button first, then the others, as the platform numbers them) or by adding buttons
// with their own handlers.
class AlertView : public Alert {
 public:
  virtual void initWithTitle(const std::string& title, const std::string& message,
                             std::weak_ptr<AlertViewDelegate> delegate,
                             const std::optional<std::string>& cancelButtonTitle,
                             const std::vector<std::string>& otherButtonTitles);

  std::shared_ptr<AlertViewDelegate> delegate() const { return delegate_.lock(); }
  void setDelegate(std::weak_ptr<AlertViewDelegate> d) { delegate_ = std::move(d); }
  AlertViewStyle alertViewStyle() const { return style_; }
  void setAlertViewStyle(AlertViewStyle s);
  // The text fields of the input styles (null for another index).
  std::shared_ptr<TextField> textFieldAtIndex(long index) const;
  // The first button after the cancel button (-1 when none).
  long firstOtherButtonIndex() const;

  void show();

 protected:
  void willPresent() override;
  void didPresent() override;
  void clicked(long index) override;
  void willDismiss(long index) override;
  void didDismiss(long index) override;
  // A destructive button leaves the alert open (a forced update stays up after every tap).
  bool staysOpenAfterClick(long index) const override;
  void buildBox() override;

 private:
  std::weak_ptr<AlertViewDelegate> delegate_;
  AlertViewStyle style_ = AlertViewStyle::Default;
  std::vector<std::shared_ptr<TextField>> fields_;
};

}  // namespace kit
