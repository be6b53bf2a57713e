#pragma once

#include <memory>
#include <optional>

#include "kit/Forward.h"
#include "kit/views/View.h"

// The address search bar of the map pin page: a rounded grey box with a search icon and the
// field `detailTextField`, a hairline below. While it is in a window it turns off the keyboard
// manager's automatic toolbar and its closing of the keyboard on a touch outside; it puts back
// what it found when it leaves its window.
class VZShopLocationGeoView : public kit::View {
 public:
  void initWithFrame(const kit::Rect& frame) override;
  void willMoveToWindow(kit::Window* newWindow) override;

  const std::shared_ptr<kit::TextField>& detailTextField() const { return detailTextField_; }
  const std::shared_ptr<kit::View>& searchBox() const { return box_; }

 private:
  std::shared_ptr<kit::View> box_;
  std::shared_ptr<kit::TextField> detailTextField_;
  // The keyboard manager's switches as they were before the bar came to a window.
  std::optional<bool> keptToolbar_, keptResign_;
};
