/*
 * Styles a bordered, rounded box and, given a list, sets its height to fit rows of four.
 */
#include "ui/camera/VZCameraFlagView.h"

#include "kit/views/Layer.h"

void VZCameraFlagView::initWithFrame(const kit::Rect& frame, const std::optional<std::vector<std::string>>& array) {
  kit::View::initWithFrame(frame);
  setBackgroundColor(kit::Color::whiteColor());
  layer()->setBorderWidth(0.5);
  layer()->setBorderColor(kit::Color::grayColor());
  setClipsToBounds(true);
  layer()->setCornerRadius(4);
  if (!array) return;
  array_ = array;
  const auto count = static_cast<int32_t>(array->size());
  // Rounds up: 5 items give 1 + 1 = 2 rows, 154 points high; an empty list gives 0.
  lines_ = count / 4 + (count % 4 ? 1 : 0);
  setFrame({frame.origin.x, frame.origin.y, frame.size.width, lines_ * kRowHeight});
}
