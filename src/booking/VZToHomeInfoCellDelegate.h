#pragma once

// What the home-service information row asks: to open the contacts to pick a person.
class VZToHomeInfoCellDelegate {
 public:
  virtual ~VZToHomeInfoCellDelegate() = default;
  // False: not implemented.
  virtual bool clickLinkMan() { return false; }
};
