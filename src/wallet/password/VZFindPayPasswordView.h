#pragma once

#include <memory>

#include "kit/Forward.h"
#include "kit/views/View.h"
#include "wallet/password/VZFindPayPasswordViewDelegates.h"

class VZCustomPayPasswordView;
class VZThreeTextFieldAndVerButtonView;

// The code-and-password form of the recovery by code and of the change of the pay password: the
// three-row block, an optional fourth row, the voice-code link and "确 定", disabled at first. It
// sends nothing: the owning page hears the taps and drives its states.
class VZFindPayPasswordView : public kit::View, public VZThreeTextFieldAndVerButtonViewDelegate {
 public:
  void initWithFrame(const kit::Rect& frame) override;

  std::shared_ptr<VZFindPayPasswordViewDelegate> delegate() const { return delegate_.lock(); }
  void setDelegate(std::weak_ptr<VZFindPayPasswordViewDelegate> d) { delegate_ = std::move(d); }

  // Enables "确 定" (0xFF4770) or disables it (0xFBAEBF).
  void setOkButtonAbilityWith(bool enabled);
  // The phone, code and third rows give up the keyboard (a fourth row keeps it).
  void returnKeyBoard();
  // The voice-call notice under the link; the link takes no more taps.
  void showVoiceMessageTips();
  // A fourth row for the new password under the block; the link and "确 定" move down.
  void addFourthTextFieldView();

  void clickVerCodeButton() override;
  void voiceAction();
  void okAction();

  const std::shared_ptr<VZThreeTextFieldAndVerButtonView>& threeView() const { return threeView_; }
  const std::shared_ptr<VZCustomPayPasswordView>& fourthView() const { return fourthView_; }
  const std::shared_ptr<kit::Label>& voiceVodeLabel() const { return voiceVodeLabel_; }
  const std::shared_ptr<kit::Label>& voiceTipsLabel() const { return voiceTipsLabel_; }
  const std::shared_ptr<kit::Button>& okButton() const { return okButton_; }

 private:
  void layOut();

  std::weak_ptr<VZFindPayPasswordViewDelegate> delegate_;
  std::shared_ptr<VZThreeTextFieldAndVerButtonView> threeView_;
  std::shared_ptr<VZCustomPayPasswordView> fourthView_;
  std::shared_ptr<kit::Label> voiceVodeLabel_, voiceTipsLabel_;
  std::shared_ptr<kit::Button> okButton_;
};
