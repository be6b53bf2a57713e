#pragma once

#include <cstdint>

#include <optional>

#include "kit/core/Error.h"
#include "kit/graphics/Image.h"
#include "kit/views/View.h"

// The picture as shown for an orientation (negative: its own; an unknown tag counts as up),
// scaled so that neither side exceeds the resolution; nothing for an empty bitmap.
kit::ImagePtr scaleAndRotateImage(const kit::ImagePtr& image, int64_t resolution, int64_t orientation);
// The picture as shown, its width limited to `width` pixels with the proportions kept.
kit::ImagePtr scaleImageWith(const kit::ImagePtr& image, int64_t width);
// The height that keeps the picture's proportions at a width (0 for an empty picture).
double ImageHeightwithWidth(const kit::Image& image, int64_t width);
// The second picture laid over the bottom-left corner of the first, on a canvas of the first's size.
kit::ImagePtr addImage(const kit::ImagePtr& image, const kit::ImagePtr& toImage);
// The view's layer rendered at its bounds size, scale 1.
kit::ImagePtr screenShotsImage(kit::View& view);
// The album's completion that tells the user: an alert titled "SaveFailedTitle" with the error's
// description, or "SaveSuccessTitle" with "SaveSuccessMessage", and one "ButtonOK" button.
void imageSavedToPhotosAlbum(const kit::ImagePtr& image, const std::optional<kit::Error>& error, void* contextInfo);
