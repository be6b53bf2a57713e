#pragma once

#include <functional>
#include <memory>
#include <string>

#include "kit/Forward.h"
#include "kit/controls/ImageView.h"
#include "kit/views/GestureRecognizer.h"
#include "kit/views/Layer.h"
#include "kit/views/View.h"

class GifView;

// One nail sticker of the nail-adjustment page: the design's nail image with its GIF playing on
// top, turned by the nail's angle, with a selection border and a delete corner. The page forwards
// its drag, pinch and rotation gestures to the current sticker and reads back its centre,
// endScaleSize, endDeltaAngle and images.
class VZEditNailView : public kit::View {
 public:
  using Callback = std::function<void(const std::shared_ptr<VZEditNailView>&)>;

  // Only the frame's size is used; the sticker is (w + 30) x (h + 30) at the origin.
  virtual void initWithFrame(const kit::Rect& frame, const std::string& contentImageName,
                             const std::string& gifImageName, float rotate);
  void setupBgImageView();
  void setupDeleteImageView();

  bool selected() const { return selected_; }
  void setSelected(bool selected);

  void rotateSelfWith(kit::RotationGestureRecognizer& recognizer);
  void scaleSelfWith(kit::PinchGestureRecognizer& recognizer);
  void locateSelfWith(kit::PanGestureRecognizer& recognizer);
  // The steps themselves: a rotation r in radians, a pinch s, a drag event at p in the
  // recogniser's view.
  void rotateSelfWith(double rotation);
  void scaleSelfWith(double scale);
  void locateSelfWith(kit::GestureRecognizerState state, kit::Point location);
  void handleSelfTapAction(kit::GestureRecognizer& recognizer);
  void handleDeleteAction(kit::GestureRecognizer& recognizer);

  std::shared_ptr<kit::ImageView> contentImageView() const { return contentImageView_; }
  std::shared_ptr<GifView> gifView() const { return gifView_; }
  std::shared_ptr<kit::ImageView> bgImageView() const { return bgImageView_; }
  std::shared_ptr<kit::ImageView> deleteImageView() const { return deleteImageView_; }
  float endDeltaAngle() const { return endDeltaAngle_; }
  void setEndDeltaAngle(float a) { endDeltaAngle_ = a; }
  kit::Size endScaleSize() const { return endScaleSize_; }
  void setEndScaleSize(kit::Size s) { endScaleSize_ = s; }
  kit::Point prevPoint() const { return prevPoint_; }
  void setPrevPoint(kit::Point p) { prevPoint_ = p; }
  void setDidTapEditNailView(Callback c) { didTapEditNailView_ = std::move(c); }
  void setDidClickDeleteNailView(Callback c) { didClickDeleteNailView_ = std::move(c); }
  std::shared_ptr<kit::Layer> corner_1, corner_2, corner_3, rectShapeLayer;

 private:
  std::shared_ptr<kit::ImageView> contentImageView_;
  std::shared_ptr<GifView> gifView_;
  std::shared_ptr<kit::ImageView> bgImageView_;
  std::shared_ptr<kit::ImageView> deleteImageView_;
  bool selected_ = false;
  float endDeltaAngle_ = 0;
  kit::Size endScaleSize_;
  kit::Point prevPoint_;
  Callback didTapEditNailView_;
  Callback didClickDeleteNailView_;
};
