#pragma once

#include "kit/media/PhotoLibrary.h"

// The picker grid's record of one photo: the photo and whether it is ticked.
struct VZSelectMoreImageModel {
  kit::PhotoAsset asset;
  bool isSelected = false;
};
