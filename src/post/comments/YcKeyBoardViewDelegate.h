#pragma once

#include <cstdint>

#include "kit/Forward.h"

class YcKeyBoardView;

// What the comment input bar hands to the composer. Each answers false when not implemented.
class YcKeyBoardViewDelegate {
 public:
  virtual ~YcKeyBoardViewDelegate() = default;
  // Return (Send) pressed in the text field.
  virtual bool keyBoardViewHide(YcKeyBoardView& bar, kit::TextField& textView) {
    (void)bar, (void)textView;
    return false;
  }
  // The picture button.
  virtual bool clickFuctionSeleceImageType() { return false; }
  // A picture of the strip, by its index in the bar's imageArray.
  virtual bool editImageWithIndex(int64_t index) { return (void)index, false; }
};
