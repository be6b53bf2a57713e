#pragma once

#include <functional>
#include <memory>
#include <string>

#include "kit/controls/TextView.h"
#include "kit/graphics/Image.h"
#include "kit/views/View.h"

class VZCameraBasetTextView;
class VZHeaderView;

// The full-page panel of the camera tag picker where the user types tags of her own, separated
// by spaces: a blurred picture behind, a top bar ("自定义标签", a cross and "确认") and a text box.
// Confirm hands the typed text, unchanged, to the owner; both confirm and the cross slide the
// panel down by its height. The owner splits and checks the text.
class VZCameraAddFalgView : public kit::View, public kit::TextViewDelegate {
 public:
  static constexpr int kBackgroundTag = 1003;
  static constexpr const char* kPlaceholder = "可批量添加标签，标签与标签请用空格隔开(每个标签限制2~16个字符)";

  // Black background.
  void initWithFrame(const kit::Rect& frame) override;
  // The picture behind, no black background.
  virtual void initWithFrame(const kit::Rect& frame, const kit::ImagePtr& bgImage);

  void handleConfirmBtnAction();
  void goBack();

  // The return key ends editing and is not inserted; everything else is accepted.
  bool shouldChangeTextInRange(kit::TextView& view, kit::Range range, const std::string& replacement) override;

  const kit::ImagePtr& bgImage() const { return bgImage_; }
  void setBgImage(const kit::ImagePtr& image);
  const std::shared_ptr<VZCameraBasetTextView>& inputTextView() const { return inputTextView_; }
  const std::shared_ptr<VZHeaderView>& headerView() const { return headerView_; }
  void setConfirmEditWithString(std::function<void(const std::string&)> block) {
    confirmEditWithString_ = std::move(block);
  }

 private:
  void build(const kit::Rect& frame, const kit::ImagePtr& image);

  kit::ImagePtr bgImage_;
  std::shared_ptr<VZHeaderView> headerView_;
  std::shared_ptr<VZCameraBasetTextView> inputTextView_;
  std::function<void(const std::string&)> confirmEditWithString_;
};
