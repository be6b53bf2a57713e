#pragma once

#include <functional>
#include <memory>

#include "kit/Forward.h"
#include "kit/views/View.h"

// A tool bar with reset, aspect-ratio and cut buttons; taps go to the owner's handlers.
class VZCutToolView : public kit::View {
 public:
  using Action = std::function<void()>;
  using Radio = std::function<void(kit::Button&)>;

  void initWithFrame(const kit::Rect& frame) override;

  void resetImage();
  // Toggles the button's selected state, then tells the owner.
  void RadioRate(kit::Button& sender);
  void cutImage();

  const std::shared_ptr<kit::Button>& resetBtn() const { return resetBtn_; }
  const std::shared_ptr<kit::Button>& setRadioBtn() const { return setRadioBtn_; }
  const std::shared_ptr<kit::Button>& cutBtn() const { return cutBtn_; }
  // An empty handler keeps the one set before.
  void setReset(Action handler) {
    if (handler) reset_ = std::move(handler);
  }
  void setRadio(Radio handler) {
    if (handler) radio_ = std::move(handler);
  }
  void setCut(Action handler) {
    if (handler) cut_ = std::move(handler);
  }

 private:
  std::shared_ptr<kit::Button> resetBtn_, setRadioBtn_, cutBtn_;
  Action reset_, cut_;
  Radio radio_;
};
