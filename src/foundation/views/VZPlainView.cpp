#include "foundation/views/VZPlainView.h"

#include "kit/core/Make.h"

namespace vzview {

std::shared_ptr<kit::View> filled(const kit::Rect& frame, std::optional<kit::Color> colour) {
  auto view = kit::make<kit::View>();
  view->initWithFrame(frame);
  view->setBackgroundColor(colour);
  return view;
}

}  // namespace vzview
