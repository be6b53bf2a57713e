#pragma once

// Code pictures for the code-reading tests and benchmarks (black on white, grey pixels).
#include <opencv2/core.hpp>
#include <string>

namespace lqtest {

// A QR code of the text (byte mode, UTF-8 as given) with a quiet zone of four modules.
cv::Mat drawQRCode(const std::string& text, int moduleSize = 6);
// An Interleaved 2 of 5 bar code of an even number of digits, with quiet zones of ten bars.
cv::Mat drawInterleaved2of5(const std::string& digits, int narrow = 3, int height = 80);
// The grey picture pasted as BGRA into the frame at (x, y).
void pasteGrey(cv::Mat& bgraFrame, const cv::Mat& grey, int x, int y);

}  // namespace lqtest
