#pragma once

#include <array>
#include <string>
#include <vector>

// The try-on catalogue: six lists built once by the camera screen and shared, not copied, with the
// nail adjustment page. Entry i of the 2D names, the 2D textures, the backgrounds and the GIF
// pictures is one design (a design without GIF pictures has an empty GIF entry); the 3D names and
// textures share their own index.
struct VZCameraDesignLists {
  using Pair = std::array<std::string, 2>;
  using Paths = std::vector<std::string>;  // five paths, finger slots 0 to 4

  std::vector<Pair> NameArray_2d;  // [thumbnail path, design name]
  std::vector<Paths> nailsTextureName_2d;
  std::vector<Pair> backGdArray_Gif;  // [background picture path, animated background path]
  std::vector<Pair> NameArray_3d;
  std::vector<Paths> nailsTextureName_3d;
  std::vector<Paths> nailsTextureName_gif;  // empty entry: the design has no GIF pictures
};
