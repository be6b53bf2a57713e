#pragma once

#include <cstdint>

#include "kit/controls/ImageView.h"

// An image view showing one photo of the editor, with the index of the effect chosen for it.
class VZPhotoView : public kit::ImageView {
 public:
  int64_t filterType() const { return filterType_; }
  void setFilterType(int64_t type) { filterType_ = type; }

 private:
  int64_t filterType_ = 0;
};
