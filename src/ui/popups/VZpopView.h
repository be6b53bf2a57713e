#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "ui/popups/VZPopMenu.h"

// A small bubble menu that hangs below a point of the key window (the shop and post pages open
// it from their navigation-bar button): a few rows of titles with optional icons over a
// stretchable bubble picture. While it is open a transparent full-screen button lies under it,
// so a tap anywhere else closes it; a tap on a row reports the row and closes it.
class VZpopView : public VZPopMenu {
 public:
  static constexpr double kRowHeight = 42;
  static constexpr double kArrowHeight = 9;
  static constexpr const char* kCellIdentifier = "StoreMoreInfoCell";

  void initWithFrame(const kit::Rect& frame) override;

  kit::Rect getViewFrame() const override;
  void show();
  using VZPopMenu::dismiss;
  void dismiss(bool animated) override;

  bool isAnimating() const { return animating_; }

  void drawRect(const kit::Rect& rect) override;
  std::shared_ptr<kit::TableViewCell> cellForRowAtIndexPath(kit::TableView&, const kit::IndexPath&) override;

 protected:
  kit::Rect tableFrame(const kit::Rect& frame) const override;
  double rowHeight() const override { return kRowHeight; }

 private:
  bool animating_ = false;
};
