#pragma once

#include <string_view>

namespace kit {

// Whether the decoder picks the format the header names. It tries a medical-image format, which
// reads a mark at byte 128, before TIFF, and it has no GIF decoder: bytes that also carry that mark
// (or a GIF) would go to a decoder that aborts on damaged input, so they are not decoded.
bool decodesAsItsHeaderSays(std::string_view data);

}  // namespace kit
