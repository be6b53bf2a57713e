#pragma once

#include <memory>

#include "kit/Forward.h"

// How a segment bar drives any of its drop-down views: show it in a view, hide it, and ask
// whether it is on screen.
class VZSelectionViewProtocal {
 public:
  virtual ~VZSelectionViewProtocal() = default;
  virtual void showInView(const std::shared_ptr<kit::View>& view, bool animated) = 0;
  virtual void hideWithAnimated(bool animated) = 0;
  virtual bool showingInSuperView() const = 0;
};
