#pragma once

// The owner of a channel card (the card calls nothing on it).
class VZFindeInfoCellDelegate {
 public:
  virtual ~VZFindeInfoCellDelegate() = default;
};
