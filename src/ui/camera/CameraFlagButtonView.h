#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "kit/Forward.h"
#include "kit/views/View.h"

class VZCameraFlagView;

// One tag as a picture button (77 × 72): a picture loaded from a URL, a caption under it and a
// selection mark that springs in and out.
class CameraFlagButtonView : public kit::View {
 public:
  using Handler = std::function<void(CameraFlagButtonView&)>;
  static constexpr double kMarkSide = 46;

  virtual void initWithText(const std::string& text, const std::optional<std::string>& imageUrl, Handler handler);

  // Shows (springing to 46 × 46) or hides (shrinking to nothing, then hidden) the selection mark.
  void showAnimationSelected(bool selected);
  // A tap on the picture: the handler, when one is set.
  void buttonClicked();

  const std::string& text() const { return text_; }
  const std::shared_ptr<kit::Label>& textLabel() const { return textLabel_; }
  const std::shared_ptr<kit::ImageView>& ImageView() const { return ImageView_; }
  const std::shared_ptr<kit::Control>& ctl() const { return ctl_; }
  // Created on first read, hidden.
  const std::shared_ptr<kit::ImageView>& markView();
  std::shared_ptr<VZCameraFlagView> flagView() const { return flagView_.lock(); }
  void setFlagView(const std::shared_ptr<VZCameraFlagView>& view) { flagView_ = view; }
  void setFlagSelected(bool selected) { flagSelected_ = selected; }

 private:
  void setup();

  std::string text_;
  std::optional<std::string> imageUrl_;
  Handler handler_;
  std::shared_ptr<kit::Label> textLabel_;
  std::shared_ptr<kit::ImageView> ImageView_;
  std::shared_ptr<kit::ImageView> markView_;
  std::weak_ptr<VZCameraFlagView> flagView_;
  bool flagSelected_ = false;
  std::shared_ptr<kit::Control> ctl_;
};
