#pragma once

// What the order-type row of the commit-order form reports: a tap on the service type that is not
// selected (YES for at home).
class VZCommitOrderTypeCellDelegate {
 public:
  virtual ~VZCommitOrderTypeCellDelegate() = default;
  virtual void selectToHomeOrStoreType(bool toHome) { (void)toHome; }
};
