#pragma once

#include <map>
#include <string>
#include <utility>

#include "PaintScoring.h"

namespace visioneval {

// A hand seen from its palm side: the open palm, or fingers curled towards the camera so that the
// palm shows round them (the manifests' "palm" and "curled"). No design belongs on it.
bool isPalmSide(const std::string& kind);

// What the try-on did with a set of pictures: one folder's pictures of one kind.
struct SetFigures {
  int pictures = 0;
  int picturesWithDesigns = 0;  // pictures (or clips) with any design painted
  PaintTotals paint;            // the pictures (or every frame of the clips) with drawn nails
  // Clips: their frames, designs and the designs off the nails (of the clips with drawn nails),
  // and the painted pixels changing from frame to frame over those painted in either.
  int frames = 0, designs = 0, designsOff = 0, designsOnDrawnNails = 0;
  double changedPx = 0, eitherPx = 0;
};

// The figures of every set seen, by folder, then by kind ("" for pictures no manifest names).
class FolderFigures {
 public:
  SetFigures& of(const std::string& folder, const std::string& kind) { return sets_[{folder, kind}]; }
  const std::map<std::pair<std::string, std::string>, SetFigures>& sets() const { return sets_; }

 private:
  std::map<std::pair<std::string, std::string>, SetFigures> sets_;
};

// The kind the manifest.json beside a picture gives it, each folder's manifest read once; "" where
// there is no manifest or it does not name the picture.
class PictureKinds {
 public:
  std::string of(const std::string& folder, const std::string& file);

 private:
  std::map<std::string, std::map<std::string, std::string>> folders_;
};

}  // namespace visioneval
