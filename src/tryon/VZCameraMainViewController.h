#pragma once

#include <memory>
#include <string>
#include <vector>

#include "kit/graphics/Color.h"
#include "ui/VZBaseVC.h"
#include "vision/BGRAVideoFrame.h"

struct VZCameraDesignLists;
struct VZNailItem;

// The try-on camera screen.
class VZCameraMainViewController : public VZBaseVC {
 public:
  ~VZCameraMainViewController() override;
  void init() override;

  // Builds the catalogue from every design of the local library, leaving out the designs that the
  // user defaults mark as stale ("localArray" ids that "localIdArray" does not list).
  void readFile();

  // The mean colour of the 3 x 3 frame pixels under a tap on the preview (points), for the
  // touch-colour detection. The frame is the sensor's landscape picture: its x axis runs down the
  // portrait screen, its y axis from the screen's right edge to its left. The window is clamped
  // to the frame, so a tap at the preview's edge reads the pixels at the frame's edge.
  static kit::Color getColorAtPoint(const BGRAVideoFrame& frame, kit::Point touchPoint);

  const std::shared_ptr<VZCameraDesignLists>& designLists() const { return designLists_; }
  const std::vector<std::string>& localIdArray() const { return localIdArray_; }
  const std::vector<std::shared_ptr<VZNailItem>>& deleteStyleArray() const { return deleteStyleArray_; }

 private:
  std::shared_ptr<VZCameraDesignLists> designLists_;
  std::vector<std::string> localIdArray_;
  std::vector<std::shared_ptr<VZNailItem>> deleteStyleArray_;
};
