#pragma once

// Conversions between platform images and OpenCV matrices for the vision facade.
#include "kit/graphics/ImageCV.h"

// The image as shown (orientation applied, size in points, fractions cut off) as four 8-bit
// channels red, green, blue and the picture's alpha. Empty for a missing or empty image.
cv::Mat CVMat(const kit::ImagePtr& image);
// A new image of the matrix: one channel as grey; three or four channels read as red, green,
// blue (a fourth channel is skipped). Nothing for an empty matrix.
kit::ImagePtr UIImageFromCVMat(const cv::Mat& mat);
// The image with pure black fully transparent and every other pixel at alpha 120.
kit::ImagePtr imageBlackToTransparent(const kit::ImagePtr& image);
