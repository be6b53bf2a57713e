#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "kit/core/Make.h"
#include "kit/core/Value.h"
#include "kit/views/View.h"

// One property of one view moving from a value to another while the user scrolls from `page` to
// the next page of a slide show. The kind of value is decided from the from-value when the record
// is made; the to-value is read as the same kind (a missing value reads as zero in every
// component).
class DRDynamicSlideShowAnimation : public kit::Object {
 public:
  // Kinds of value, as `valueType` holds them.
  enum : int32_t { kNumber = 0, kPoint = 1, kSize = 2, kRect = 3, kTransform = 4, kColor = 5 };

  static std::shared_ptr<DRDynamicSlideShowAnimation> animationForSubview(std::shared_ptr<kit::View> subview,
                                                                          int64_t page, std::string keyPath,
                                                                          kit::Value fromValue, kit::Value toValue,
                                                                          double delay);
  // The from-value is the subview's value at the key path now.
  static std::shared_ptr<DRDynamicSlideShowAnimation> animationForSubview(std::shared_ptr<kit::View> subview,
                                                                          int64_t page, std::string keyPath,
                                                                          kit::Value toValue, double delay);

  int32_t valueType = kNumber;
  std::shared_ptr<kit::View> subview;
  int64_t page = 0;
  std::string keyPath;
  kit::Value fromValue;
  kit::Value toValue;
  double delay = 0;  // share of the page's progress before the record moves, 0 ≤ delay < 1

  // The kind of `fromValue`: number for numbers (and for a boxed value of no other kind),
  // colour for a colour or no value.
  int32_t valueDataType() const;
  bool valueTypeIsEqualTo(int32_t kind) const { return valueDataType() == kind; }

  // Sets the subview's property for a page progress p: the record holds its from-value until p
  // reaches `delay`, then moves linearly to arrive at its to-value at p = 1 (and goes on past it
  // above 1). Does nothing for a to-value of another kind, or a delay of 1 or more.
  void performWithPercentage(double percentage) const;
  static double partialValueWithFromValue(double fromValue, double toValue, double percentage) {
    return fromValue + (toValue - fromValue) * percentage;
  }
};
