#pragma once

#include <memory>

#include "kit/Forward.h"

// Receives the picture the post photo page took when it was opened to add to a post. The page
// calls it only when it answers: the default answers false (the picture is dropped).
class takePictureDelegate {
 public:
  virtual ~takePictureDelegate() = default;
  virtual bool didTokenPickure(const std::shared_ptr<const kit::Image>& image) { return (void)image, false; }
};
