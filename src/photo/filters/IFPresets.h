#pragma once

#include <memory>
#include <string>
#include <vector>

#include "kit/graphics/Image.h"

class IFImageFilter;

// The eighteen photo looks: index, class, the label shown for it, its maps in input order (inputs
// 1 to 5) and how to make its filter. The preview renderer and the filter pages read this table.
namespace ifpresets {

struct Preset {
  int index;
  const char* className;
  const char* label;
  std::vector<std::string> maps;
  std::shared_ptr<IFImageFilter> (*make)();
};

constexpr int kCount = 18;

const std::vector<Preset>& all();
// The preset of an index, nullptr outside 0–17.
const Preset* at(int index);
// Map `name` of look `index`, decoded anew from its resource file; black and white take theirs by
// full file name through the named-image cache. nullptr when the resource is missing.
kit::ImagePtr loadMap(int index, const std::string& name);

}  // namespace ifpresets
