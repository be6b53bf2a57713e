#pragma once

class VZPopFilterView;

// Told when the tag filter pop-up's confirm button is pressed.
class PopFilterDelegate {
 public:
  virtual ~PopFilterDelegate() = default;
  virtual void sureButtonClicked(VZPopFilterView& view) { (void)view; }
};
