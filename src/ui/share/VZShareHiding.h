#pragma once

// What a share target needs of the panel it belongs to: a way to close it after its handler ran.
class VZShareHiding {
 public:
  virtual ~VZShareHiding() = default;
  virtual void hide() = 0;
};
