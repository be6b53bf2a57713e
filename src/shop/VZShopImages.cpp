/*
 * Resolves a name to a png path in the main bundle and loads that file.
 */
#include "shop/VZShopImages.h"

#include "kit/stores/Bundle.h"

namespace vzshopimages {

kit::ImagePtr png(const std::string& name) {
  auto path = kit::Bundle::main().pathForResource(name, "png");
  return path ? kit::Image::imageWithContentsOfFile(*path) : nullptr;
}

}  // namespace vzshopimages
