#pragma once

#include <functional>
#include <memory>
#include <string>

#include "kit/Forward.h"
#include "kit/graphics/Image.h"
#include "kit/views/View.h"

class VZShareHiding;

// One target of a share sheet or share panel, 70 by 70 points: a 50-point icon above its caption.
// A tap runs the handler, then hides the sheet or panel the target was added to.
class ButtonView : public kit::View {
 public:
  using Handler = std::function<void(ButtonView&)>;

  virtual void initWithText(const std::string& text, kit::ImagePtr image, Handler handler);

  const std::string& text() const { return text_; }
  const std::shared_ptr<kit::Button>& imageButton() const { return button_; }
  const std::shared_ptr<kit::Label>& textLabel() const { return label_; }
  std::shared_ptr<VZShareHiding> activityView() const { return activityView_.lock(); }
  void setActivityView(std::weak_ptr<VZShareHiding> sheet) { activityView_ = std::move(sheet); }

  // What a tap on the icon does.
  void buttonTapped();

  // A tap on the caption (or between it and the icon) is the icon's too, never the sheet's: the
  // sheet's own tap, which closes it, is kept from the tile, and the tile runs the handler.
  bool allowsGestureRecognizerOfAncestor(const kit::GestureRecognizer& recognizer) const override;
  void touchesEnded(const kit::TouchList& touches, const kit::Event* event) override;

 private:
  std::string text_;
  Handler handler_;
  std::shared_ptr<kit::Button> button_;
  std::shared_ptr<kit::Label> label_;
  std::weak_ptr<VZShareHiding> activityView_;
};
