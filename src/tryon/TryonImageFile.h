#pragma once

#include <string>

#include "kit/Image.h"

// Reads a picture file (PNG, JPEG ...) into a BGRA image with straight alpha; null when the file
// is missing or is not a picture.
kit::ImagePtr tryonImageWithContentsOfFile(const std::string& path);
// Writes an image as PNG; false when it cannot be written.
bool tryonWritePNG(const kit::Image& image, const std::string& path);
