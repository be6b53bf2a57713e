#pragma once

// What the photo-source sheet tells its delegate.
class VZSelectImageTypeViewDelegate {
 public:
  virtual ~VZSelectImageTypeViewDelegate() = default;
  virtual void clickCamera() {}
  virtual void clickAlbum() {}
  virtual void didTapRemoveView() {}
};
