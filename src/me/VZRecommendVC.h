#pragma once

#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <optional>
#include <string>

#include "kit/controls/TextField.h"
#include "kit/controls/TextView.h"
#include "ui/base/VZTableBaseVC.h"
#include "umeng/UMFeedback.h"

class VZBasetTextView;

// The feedback page "意见反馈": a contact and a text of at most 80 characters, posted to the
// feedback client. The page closes at once; the outcome is shown only while it still exists.
class VZRecommendVC : public VZTableBaseVC,
                      public kit::TextViewDelegate,
                      public kit::TextFieldDelegate,
                      public UMFeedbackDataDelegate {
 public:
  ~VZRecommendVC() override;
  void viewDidLoad() override;
  PageAppearance pageAppearance() const override;

  const std::shared_ptr<kit::TextField>& phoneTextField() const { return phoneTextField_; }
  const std::shared_ptr<VZBasetTextView>& inputTextView() const { return inputTextView_; }

  void setFeedbackClient();
  void sendFeedback();
  // The record handed to the feedback client.
  nlohmann::json feedbackRecord() const;
  void postFinishedWithError(const std::optional<kit::Error>& error) override;
  bool shouldChangeTextInRange(kit::TextView& view, kit::Range range, const std::string& replacement) override;

 private:
  std::shared_ptr<kit::TextField> phoneTextField_;
  std::shared_ptr<VZBasetTextView> inputTextView_;
  std::shared_ptr<UMFeedback> feedBack_;
};
