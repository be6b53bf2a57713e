#pragma once

struct AMapPOI;
struct AMapTip;

// What the nearby-places list reports: a tapped place.
class VZMapSearchResultDelegate {
 public:
  virtual ~VZMapSearchResultDelegate() = default;
  virtual void clickItemResult(const AMapPOI& poi) { (void)poi; }
};

// What the keyword-tips list reports: a tapped tip, and that the list was scrolled.
class VZSearchResultDelegate {
 public:
  virtual ~VZSearchResultDelegate() = default;
  virtual void clickItemSearch(const AMapTip& tip) { (void)tip; }
  virtual void tableviewIsScrollview() {}
};
