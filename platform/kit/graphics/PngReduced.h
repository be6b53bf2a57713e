#pragma once

#include <cstdint>
#include <string_view>

namespace cv {
class Mat;
}

namespace kit {

// A PNG read row by row and reduced as it is read to `width` × `height` pixels (BGRA, straight
// alpha), each pixel the average of the rows and columns it covers, so that no more than one row of
// the whole picture is held at a time. False, with `out` left alone, for bytes that do not read as
// a PNG, and for an interlaced PNG (whose rows come in seven passes over the whole picture).
bool readReducedPng(std::string_view data, int width, int height, cv::Mat& out);

}  // namespace kit
