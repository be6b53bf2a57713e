#pragma once

// What the tag picker tells the page that opened it when it closes: true by its confirm
// button, false by its back button. The opener then reads the picker's chosen tags.
class VZPostFlagSelectedDelegate {
 public:
  virtual ~VZPostFlagSelectedDelegate() = default;
  virtual void confirmToback(bool confirmed) { (void)confirmed; }
};
