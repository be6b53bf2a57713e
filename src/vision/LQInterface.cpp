#include "vision/LQInterface.h"

// The detector is being filled in; until then every entry reports that it found nothing.
bool LQInterface::DetectHandOnly_BitMap(const BGRAVideoFrame& frame) {
  ImageHeight_ = static_cast<int32_t>(frame.height);
  street_no_ = 7;
  pos_ = -1;
  return false;
}
bool LQInterface::DetectHandOnly_BitMap(const BGRAVideoFrame& frame, const std::optional<kit::Color>&) {
  isManualRecognition_ = true;
  return DetectHandOnly_BitMap(frame);
}
bool LQInterface::DetectHandOnly_uiimage(const kit::ImagePtr&) { return false; }
kit::ImagePtr LQInterface::DetectHand(const kit::ImagePtr& hand, const kit::ImagePtr&) { return hand; }
std::optional<std::array<uint8_t, 3>> LQInterface::color(const cv::Mat&, kit::Point) const { return std::nullopt; }
bool LQInterface::MatchTarget(std::vector<LQPointList>, std::vector<int32_t>, LQIntPoint) { return false; }
bool LQInterface::MatchTarget(std::vector<LQPointList>) { return false; }
void LQInterface::OriginalPosition() {}
void LQInterface::sendPositionData(std::vector<LQPointList>) {}
bool LQInterface::sendPositionData(std::vector<LQPointList>, LQIntPoint) { return false; }
