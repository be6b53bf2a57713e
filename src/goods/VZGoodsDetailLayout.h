#pragma once

#include <memory>
#include <string>

#include "kit/Forward.h"
#include "kit/core/Geometry.h"
#include "kit/graphics/Color.h"
#include "kit/graphics/Image.h"
#include "kit/text/Font.h"

// Small pieces the goods page's block, rows and bar share.
namespace vzgoodsdetail {

// The width of a text on one line in the font, within the height given.
double textWidth(const std::string& text, const kit::Font& font, double height);
// The height of a text wrapped to the width.
double textHeight(const std::string& text, const kit::Font& font, double width);
// A label with a clear background.
std::shared_ptr<kit::Label> label(const kit::Rect& frame, const kit::Font& font, int64_t hex,
                                  const std::string& text = std::string());
// A plain view of a colour: rules and separators.
std::shared_ptr<kit::View> rule(const kit::Rect& frame, int64_t hex);
// A PNG picture of the main bundle read from its file (not through the image cache); none when
// the bundle lacks it.
kit::ImagePtr bundlePicture(const std::string& name);
// The main screen's width.
double screenWidth();

}  // namespace vzgoodsdetail
