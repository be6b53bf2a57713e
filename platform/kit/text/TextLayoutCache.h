#pragma once

// Laid-out texts kept between uses, for the platform's text measuring and drawing only
// (PangoTextMeasurer.cpp, GraphicsContext.cpp). Include only in .cpp files of the platform.
#include <memory>

#include "kit/text/TextLayout.h"

namespace kit {

// The layout of a text with a default font and options: the one made for the same text, font,
// options and installed faces on this thread while it is among the recently used, else a new one,
// kept for the next time. A layout does not depend on the canvas it is drawn on.
std::shared_ptr<const TextLayout> cachedTextLayout(const AttributedString& text, const Font& defaultFont,
                                                   const TextLayoutOptions& options);
// Drops the layouts this thread keeps.
void forgetTextLayouts();

}  // namespace kit
