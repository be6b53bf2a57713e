#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "ui/popups/VZPopMenu.h"

// A dark rounded menu with a downward arrow at its bottom edge, centred 3 points above its
// point: rows of grey centred titles with optional icons. Opens and closes like VZpopView, but
// has no guard against re-entry and tells its dismissBlock of every closing.
class VZRadioSet : public VZPopMenu {
 public:
  using Dismissed = std::function<void()>;
  static constexpr double kRowHeight = 28;
  static constexpr double kArrowHeight = 10;
  // The right-hand limit of the menu's x, fixed rather than taken from the screen.
  static constexpr double kRightLimit = 315;
  static constexpr const char* kCellIdentifier = "cell";

  void initWithFrame(const kit::Rect& frame) override;

  kit::Rect getViewFrame() const override;
  void show();
  using VZPopMenu::dismiss;
  void dismiss(bool animated) override;

  void setDismissBlock(Dismissed callback) { dismissBlock_ = std::move(callback); }

  void drawRect(const kit::Rect& rect) override;
  std::shared_ptr<kit::TableViewCell> cellForRowAtIndexPath(kit::TableView&, const kit::IndexPath&) override;

 protected:
  kit::Rect tableFrame(const kit::Rect& frame) const override;
  double rowHeight() const override { return kRowHeight; }

 private:
  Dismissed dismissBlock_;
};
