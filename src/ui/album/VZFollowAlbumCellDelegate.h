#pragma once

#include <memory>

#include "kit/Forward.h"

// Told of a tap on a followed-album cell's bottom bar, with the cell's album.
class VZFollowAlbumCellDelegate {
 public:
  virtual ~VZFollowAlbumCellDelegate() = default;
  virtual void onAlbumBottomViewClick(const std::shared_ptr<kit::Object>& album) { (void)album; }
};
