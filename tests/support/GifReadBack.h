#pragma once

#include <string>
#include <vector>

namespace lqtest {

// What giflib reads back from a GIF file.
struct GifReadBack {
  int width = 0, height = 0, frames = 0;
  std::vector<int> delays;  // hundredths of a second, one per frame with a control block
  int loopCount = -1;       // -1: no loop extension
  bool globalTable = false;
};

// The file read whole by giflib; all zero for a file that is no GIF.
GifReadBack readGif(const std::string& path);

}  // namespace lqtest
