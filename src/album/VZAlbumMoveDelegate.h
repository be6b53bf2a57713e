#pragma once

// Told by the album chooser once the posts it was given are in the chosen album.
class VZAlbumMoveDelegate {
 public:
  virtual ~VZAlbumMoveDelegate() = default;
  virtual void moveCollectSuccess() {}
};
