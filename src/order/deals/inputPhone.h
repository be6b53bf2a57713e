#pragma once

#include <memory>

#include "kit/Forward.h"
#include "kit/views/View.h"

// A single phone-input row: a phone picture and a field for the number; 44 pt high, clipped.
class inputPhone : public kit::View {
 public:
  static constexpr double kHeight = 44;

  void initWithFrame(const kit::Rect& frame) override;
  const std::shared_ptr<kit::TextField>& phoneField() const { return phoneField_; }

 private:
  std::shared_ptr<kit::TextField> phoneField_;
};
