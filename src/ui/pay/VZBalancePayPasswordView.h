#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "kit/Forward.h"
#include "kit/lists/CollectionView.h"
#include "kit/screens/EscapeResponder.h"
#include "kit/views/View.h"
#include "ui/pay/VZBalancePayPasswordViewDelegate.h"

class VZBalancePayPasswordCell;

// The sheet on which the user types her six-digit pay password: a dimmed layer over the main
// window with a white card (the balance, the amount due and six boxes that fill with dots) and the
// number pad below it. The sixth digit is handed to the delegate at once; the sheet sends
// nothing itself, and the digits live only in its invisible field. The keyboard manager is off
// while the sheet is up. The system's escape gesture (the desktop's Escape) is its Cancel button.
class VZBalancePayPasswordView : public kit::View,
                                 public kit::CollectionViewDataSource,
                                 public kit::CollectionViewDelegate,
                                 public kit::EscapeResponder {
 public:
  static constexpr int kDigits = 6;
  static constexpr double kCardWidth = 260, kCardHeight = 197;
  static constexpr const char* kCellIdentifier = "payPasswordCellReuseIdentifier";

  // The frame (the whole screen), the balance in fen and the amount due as text ("10.00"); either
  // may be absent, which leaves its line empty.
  void initWithFrame(const kit::Rect& frame, std::optional<int64_t> balance, std::optional<std::string> payPrice);
  using kit::View::initWithFrame;

  std::shared_ptr<VZBalancePayPasswordViewDelegate> delegate() const { return delegate_.lock(); }
  void setDelelgate(std::weak_ptr<VZBalancePayPasswordViewDelegate> d) { delegate_ = std::move(d); }

  // Puts the sheet in front on the main window and brings up the number pad.
  void showBalancePayPasswordView();
  // Removes the sheet (and the number pad); the keyboard manager is on again.
  void hidenBalancePayPasswordView();
  // The Cancel button: hides the sheet without telling the delegate.
  void cancleAction();
  // Escape: Cancel, while the sheet is up.
  bool accessibilityPerformEscape() override;
  // Empties the typed digits and redraws the boxes.
  void clearInputPassWord();
  // Every change of the field's text.
  void reloadPasswordCollection();

  // The number of digits typed so far.
  int64_t enteredDigits() const;
  const std::optional<int64_t>& balance() const { return balance_; }
  const std::shared_ptr<kit::View>& contentView() const { return contentView_; }
  const std::shared_ptr<kit::TextField>& inputTextField() const { return inputTextField_; }
  const std::shared_ptr<kit::TextField>& passwordField() const { return inputTextField_; }
  const std::shared_ptr<kit::CollectionView>& passwordCollectionView() const { return passwordCollectionView_; }
  const std::shared_ptr<kit::Label>& balanceLabel() const { return balanceLabel_; }
  const std::shared_ptr<kit::Label>& priceLabel() const { return priceLabel_; }
  const std::shared_ptr<kit::Button>& cancelButton() const { return cancelButton_; }
  // The box of the item, when it is on screen.
  std::shared_ptr<VZBalancePayPasswordCell> boxAt(int64_t item) const;

  int64_t numberOfItemsInSection(kit::CollectionView&, int64_t section) override;
  std::shared_ptr<kit::CollectionViewCell> cellForItemAtIndexPath(kit::CollectionView& cv,
                                                                  const kit::IndexPath& ip) override;
  void didSelectItemAtIndexPath(kit::CollectionView&, const kit::IndexPath&) override;

 private:
  void setUpPayViews();
  std::shared_ptr<kit::View> captionBar(double width) const;

  std::weak_ptr<VZBalancePayPasswordViewDelegate> delegate_;
  std::optional<int64_t> balance_;
  std::optional<std::string> payPrice_;
  std::shared_ptr<kit::View> dimmer_, contentView_;
  std::shared_ptr<kit::TextField> inputTextField_;
  std::shared_ptr<kit::CollectionView> passwordCollectionView_;
  std::shared_ptr<kit::Label> balanceLabel_, priceLabel_;
  std::shared_ptr<kit::Button> cancelButton_;
};
