#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "kit/graphics/Image.h"

// The names of the ten effects of a camera filter set, by type. The apply operation is declared
// for callers and carries no effect.
class VZCameraFilter {
 public:
  using Completion = std::function<void(kit::ImagePtr)>;
  static constexpr int kTypeCount = 10;

  // The name of the type; nothing outside 0–9 (the type is read unsigned, so −1 is out of range).
  static std::optional<std::string> nameForFilterType(int32_t type);
  // Returns at once: applies nothing and never calls the completion.
  static void filterImage(const kit::ImagePtr& image, int32_t withType, uint64_t glistenImageIndex,
                          uint64_t cuteImageIndex, const Completion& completion);
};
