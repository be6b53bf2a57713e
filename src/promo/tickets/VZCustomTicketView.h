#pragma once

#include <memory>
#include <string>

#include "kit/Forward.h"
#include "kit/graphics/Image.h"
#include "kit/views/View.h"

// A tile of the cards-and-coupons hub: an icon and a text in one row.
class VZCustomTicketView : public kit::View {
 public:
  using kit::View::initWithFrame;
  virtual void initWithFrame(const kit::Rect& frame, const kit::ImagePtr& image, const std::string& text,
                             const kit::Rect& imageFrame);
  // The button that carries the text.
  const std::shared_ptr<kit::Button>& textButton() const { return textButton_; }

 private:
  std::shared_ptr<kit::Button> textButton_;
};
