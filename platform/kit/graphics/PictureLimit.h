#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace kit {

// Why a picture of `width` x `height` pixels is refused before anything of it is decoded: a side,
// or their product, past limits::kImagePixels ("12000 x 11000 pixels is past the limit of
// 67108864"). Nothing when it is taken. The decoder judges every picture's header by it.
std::optional<std::string> pictureSizeRefusal(int64_t width, int64_t height);

}  // namespace kit
