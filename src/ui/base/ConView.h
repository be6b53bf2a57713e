#pragma once

#include "kit/views/View.h"

// The rounded white box in which the alert view places the content of its dialogs.
class ConView : public kit::View {
 public:
  void initWithFrame(const kit::Rect& frame) override;
};
