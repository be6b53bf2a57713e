#pragma once

#include <string>

// The owner of the image-code dialog: the user confirmed the text typed for the picture.
class VZImageAuthCodeViewDelegate {
 public:
  virtual ~VZImageAuthCodeViewDelegate() = default;
  virtual void clickAuthCodeViewOkButtonWithCode(const std::string& code) = 0;
};
