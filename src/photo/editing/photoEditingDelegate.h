#pragma once

#include <vector>

#include "kit/graphics/Image.h"

// What the photo editing page tells the screen that opened it.
class photoEditingDelegate {
 public:
  virtual ~photoEditingDelegate() = default;
  // The edited photos, in page order, on "确定" (empty when the last photo was deleted). The list
  // is the page's own and is emptied once the page has closed: copy what you keep.
  virtual void completeEdit(const std::vector<kit::ImagePtr>& targetArray) = 0;
  // The back button; false: not implemented.
  virtual bool cancleEditImage() { return false; }
};
