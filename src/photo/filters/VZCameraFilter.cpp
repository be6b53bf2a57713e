/*
 * Answers effect names from a fixed table indexed by type; the apply operation has an empty body.
 */
#include "photo/filters/VZCameraFilter.h"

#include <array>

std::optional<std::string> VZCameraFilter::nameForFilterType(int32_t type) {
  static const std::array<const char*, kTypeCount> kNames = {"原图",     "美肤",     "轻度美白", "深度美白", "暖暖阳光",
                                                             "甜美可人", "日系甜美", "日系唯美", "效果增强", "梦幻"};
  // The cast turns -1 into 4294967295, so the one comparison below rejects both ends of the range.
  const auto index = static_cast<uint32_t>(type);
  if (index >= kNames.size()) return std::nullopt;
  return std::string(kNames[index]);
}

void VZCameraFilter::filterImage(const kit::ImagePtr& /*image*/, int32_t /*withType*/, uint64_t /*glistenImageIndex*/,
                                 uint64_t /*cuteImageIndex*/, const Completion& /*completion*/) {}
