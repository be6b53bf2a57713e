#pragma once

// Told when the search field of a search header is tapped.
class VZBaseSearchHeaderViewDelegate {
 public:
  virtual ~VZBaseSearchHeaderViewDelegate() = default;
  virtual void searchHeaderTap() {}
};
