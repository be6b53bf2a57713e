#pragma once

#include <optional>

#include "kit/controls/Control.h"
#include "kit/graphics/Image.h"

namespace kit {

// A row of dots, one per page, the current one marked. A tap on the left half goes back a
// page, on the right half forward, and sends value changed. With hidesForSinglePage and at most
// one page nothing is shown.
class PageControl : public Control {
 public:
  static constexpr double kDotSize = 7;
  static constexpr double kDotSpacing = 9;
  static constexpr double kHeight = 37;

  long numberOfPages() const { return pages_; }
  void setNumberOfPages(long n);
  long currentPage() const { return current_; }
  void setCurrentPage(long p);
  bool hidesForSinglePage() const { return hidesForSinglePage_; }
  void setHidesForSinglePage(bool h) { hidesForSinglePage_ = h, setNeedsDisplay(); }
  bool defersCurrentPageDisplay() const { return defers_; }
  void setDefersCurrentPageDisplay(bool d) { defers_ = d; }
  // The page the dots show (lags currentPage while display is deferred).
  long displayedPage() const { return displayed_; }
  void updateCurrentPageDisplay();
  std::optional<Color> pageIndicatorTintColor() const { return dotTint_; }
  void setPageIndicatorTintColor(std::optional<Color> c) { dotTint_ = c, setNeedsDisplay(); }
  std::optional<Color> currentPageIndicatorTintColor() const { return currentDotTint_; }
  void setCurrentPageIndicatorTintColor(std::optional<Color> c) { currentDotTint_ = c, setNeedsDisplay(); }
  // Custom dot pictures (instead of round dots).
  const ImagePtr& pageIndicatorImage() const { return dotImage_; }
  void setPageIndicatorImage(ImagePtr i) { dotImage_ = std::move(i), setNeedsDisplay(); }
  const ImagePtr& currentPageIndicatorImage() const { return currentDotImage_; }
  void setCurrentPageIndicatorImage(ImagePtr i) { currentDotImage_ = std::move(i), setNeedsDisplay(); }

  // Whether dots are shown at all.
  bool showsDots() const { return pages_ > 1 || (pages_ == 1 && !hidesForSinglePage_); }
  Size sizeForNumberOfPages(long pages) const;
  // The rectangle of a page's dot in the bounds (centred as a row).
  Rect dotRectForPage(long page) const;
  Size sizeThatFits(Size) const override { return sizeForNumberOfPages(pages_); }
  void touchesEnded(const TouchList& touches, const Event* event) override;

 private:
  long pages_ = 0;
  long current_ = 0;
  long displayed_ = 0;
  bool hidesForSinglePage_ = false;
  bool defers_ = false;
  std::optional<Color> dotTint_, currentDotTint_;
  ImagePtr dotImage_, currentDotImage_;
};

}  // namespace kit
