#pragma once

// What the screens decide by the device's system version (kit::Device's setting).
namespace vzsystem {
// Whether the device runs system 7 or later: the bars lie over the content, among others.
bool isSystem7OrLater();
}  // namespace vzsystem
