#pragma once

#include <memory>

#include "kit/Forward.h"
#include "kit/views/View.h"
#include "wallet/password/VZSetPayPasswordViewDelegate.h"

class VZCustomPayPasswordView;

// The form of the set-pay-password page: a notice, the new pay password typed twice in two
// secure six-character rows, and Save, which starts disabled.
class VZSetPayPasswordView : public kit::View {
 public:
  void initWithFrame(const kit::Rect& frame) override;

  std::shared_ptr<VZSetPayPasswordViewDelegate> delegate() const { return delegate_.lock(); }
  void setDelegate(std::weak_ptr<VZSetPayPasswordViewDelegate> d) { delegate_ = std::move(d); }

  // Enables Save (0xFF4770) or disables it (0xFBAEBF).
  void setSaveButtonAbilityWith(bool enabled);
  // Save's action: hands both texts to the delegate.
  void saveAction();

  const std::shared_ptr<VZCustomPayPasswordView>& payPasswordView() const { return payPasswordView_; }
  const std::shared_ptr<VZCustomPayPasswordView>& againPasswordView() const { return againPasswordView_; }
  const std::shared_ptr<kit::Button>& saveButton() const { return saveButton_; }

 private:
  std::weak_ptr<VZSetPayPasswordViewDelegate> delegate_;
  std::shared_ptr<kit::Label> noticeLabel_;
  std::shared_ptr<VZCustomPayPasswordView> payPasswordView_, againPasswordView_;
  std::shared_ptr<kit::Button> saveButton_;
};
