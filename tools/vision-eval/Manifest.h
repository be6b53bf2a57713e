#pragma once

#include <map>
#include <string>
#include <vector>

#include "Scoring.h"

namespace visioneval {

// The drawn nails of a picture manifest (a JSON list of pictures, each with its "file" and, under
// "annotations", "nail_centroids" and "nail_areas_px"), by the file's name. Pictures without drawn
// nails are left out; an entry whose nails are malformed is left out and named in the warnings.
struct Manifest {
  std::map<std::string, std::vector<NailTruth>> nails;
  // Each picture's "kind" ("dorsal", "palm", "curled", "other"), where the entry gives one.
  std::map<std::string, std::string> kinds;
  std::vector<std::string> warnings;
  std::string error;  // not empty when the text is not such a list at all

  static Manifest parse(const std::string& text);
};

}  // namespace visioneval
