#pragma once

#include <memory>

#include "kit/views/View.h"
#include "photo/VZSelectImageTypeViewDelegate.h"

namespace kit {
class Button;
}

// The photo-source sheet: "拍照", "从手机相册选择" and "取消" over a dimmed background. Each
// choice closes the sheet, then tells the delegate.
class VZSelectImageTypeView : public kit::View {
 public:
  void initWithFrame(const kit::Rect& frame) override;

  std::shared_ptr<VZSelectImageTypeViewDelegate> delegate() const { return delegate_.lock(); }
  void setDelegate(std::weak_ptr<VZSelectImageTypeViewDelegate> d) { delegate_ = std::move(d); }

  // Adds the sheet over the key window.
  void show();
  const std::shared_ptr<kit::Button>& cameraButton() const { return cameraButton_; }
  const std::shared_ptr<kit::Button>& albumButton() const { return albumButton_; }
  const std::shared_ptr<kit::Button>& cancelButton() const { return cancelButton_; }

 private:
  enum class Choice { Camera, Album, Remove };
  void choose(Choice choice);

  std::weak_ptr<VZSelectImageTypeViewDelegate> delegate_;
  std::shared_ptr<kit::Button> cameraButton_, albumButton_, cancelButton_;
};
