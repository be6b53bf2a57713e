#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "kit/views/View.h"
#include "wallet/VZBalancePayPasswordViewDelegate.h"

namespace kit {
class Button;
class Label;
class TextField;
}  // namespace kit

// The sheet on which a payment from the wallet balance takes the six-digit pay password: the
// balance, the amount due and six digit boxes over the number pad, on a dimmed backdrop over the
// application's window. The digits live only in its hidden field until the sixth is entered and
// handed to the delegate.
class VZBalancePayPasswordView : public kit::View {
 public:
  static constexpr int kDigits = 6;

  // The frame (the whole screen), the balance in fen and the amount due as text ("10.00").
  void initWithFrame(const kit::Rect& frame, int64_t balance, const std::string& payPrice);
  using kit::View::initWithFrame;

  std::shared_ptr<VZBalancePayPasswordViewDelegate> delegate() const { return delegate_.lock(); }
  void setDelelgate(std::weak_ptr<VZBalancePayPasswordViewDelegate> d) { delegate_ = std::move(d); }

  // Puts the sheet over the application's main window and opens the number pad.
  void showBalancePayPasswordView();
  // Removes the sheet (and closes the number pad).
  void hidenBalancePayPasswordView();
  // The sheet's own cancel button: the same as hiding it.
  void cancleAction();
  // Empties the entered digits and redraws the boxes.
  void clearInputPassWord();

  // The number of digits entered so far.
  int64_t enteredDigits() const;
  const std::shared_ptr<kit::View>& panel() const { return panel_; }
  const std::shared_ptr<kit::TextField>& passwordField() const { return passwordField_; }
  const std::shared_ptr<kit::Label>& balanceLabel() const { return balanceLabel_; }
  const std::shared_ptr<kit::Label>& priceLabel() const { return priceLabel_; }
  const std::shared_ptr<kit::Button>& cancelButton() const { return cancelButton_; }
  const std::vector<std::shared_ptr<kit::Label>>& digitBoxes() const { return digitBoxes_; }

 private:
  void setUpSheet(int64_t balance, const std::string& payPrice);
  void passwordChanged();
  void redrawBoxes();

  std::weak_ptr<VZBalancePayPasswordViewDelegate> delegate_;
  std::shared_ptr<kit::View> panel_;
  std::shared_ptr<kit::TextField> passwordField_;
  std::shared_ptr<kit::Label> balanceLabel_, priceLabel_;
  std::shared_ptr<kit::Button> cancelButton_;
  std::vector<std::shared_ptr<kit::Label>> digitBoxes_;
  bool handedOver_ = false;
};
