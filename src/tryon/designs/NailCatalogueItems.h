#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

// One design of the XML nail catalogue, as read.
struct naildata {
  int64_t nailid = 0;
  int64_t nailflag = 0;  // 1: 2D and 3D, 2: 2D only, 3: 3D only
  std::optional<std::string> nailModelName;
  std::optional<std::string> nailTextureName;
  std::optional<std::string> nailStyleName;
};

// One design as handed to the camera screen, for one kind of drawing.
struct NailDataWillSend {
  std::string nailThumbnailsName;  // <texture name>.png
  std::string nailModelName;
  std::vector<std::string> nailTextureNameArray;  // five names, fingers 0 to 4
  std::string nailStyleName;
};
