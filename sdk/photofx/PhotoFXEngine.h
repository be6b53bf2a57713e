#pragma once

#include <memory>
#include <string>

#include "kit/Forward.h"
#include "kit/graphics/Image.h"

// What the photo-effect engine reports to its delegate. Every report is optional.
class PhotoFXEngineDelegate {
 public:
  virtual ~PhotoFXEngineDelegate() = default;
  virtual void captureFinished(kit::ViewController* controller, const kit::ImagePtr& image) {
    (void)controller;
    (void)image;
  }
  virtual void captureCancelled(kit::ViewController* controller) { (void)controller; }
  virtual void editFinished(kit::ViewController* controller, const kit::ImagePtr& image) {
    (void)controller;
    (void)image;
  }
  virtual void editFinishedWithObject(kit::ViewController* controller, const std::string& object) {
    (void)controller;
    (void)object;
  }
  virtual void editCancelled(kit::ViewController* controller) { (void)controller; }
};

// Stand-in for the photo-effect engine: a source picture in a slot, an effect string, the made
// picture. The nine effects are real picture operations:
//   "Effect=FX_Normal"                the picture unchanged
//   "Effect=FX_Skin_Soft"             light edge-preserving skin smoothing
//   "Effect=FX_Skin_DepthClean"       deep skin smoothing
//   "Effect=FX_Skin_SoftWhitening"    light smoothing and whitening
//   "Effect=FX_LightColor_SweetRed"   a sweet red tint
//   "Effect=FX_LightColor_Beauty"     a soft bright tint
//   "Effect=FX_LOMO_Recall"           faded colours with a vignette
//   "Effect=FX_Enhance_Auto"          automatic levels
//   "Effect=FX_Dream_Stand"           a soft glow
// Another effect string makes no picture. Every request is recorded in SDKCallLog (class
// "PhotoFXEngine"); nothing leaves the process. Synchronous, on the calling thread.
class PhotoFXEngine {
 public:
  PhotoFXEngine();
  ~PhotoFXEngine();

  std::shared_ptr<PhotoFXEngineDelegate> delegate() const { return delegate_.lock(); }
  void setDelegate(std::weak_ptr<PhotoFXEngineDelegate> delegate);

  bool setSourceImage(const kit::ImagePtr& image, int slot);
  bool setEffect(const std::string& effect);
  // Makes the effect of the picture in slot 0; false when there is none or the effect is unknown.
  bool makeEffect();
  // The made picture (upright, the source's scale), or nullptr.
  kit::ImagePtr getMadeImage();
  // Mode 2 forgets the made picture and the sources.
  bool clearMadeImage(int mode);

  // One effect on a picture, without the requests' bookkeeping (nullptr for an unknown effect).
  static kit::ImagePtr apply(const kit::Image& image, const std::string& effect);

 private:
  std::weak_ptr<PhotoFXEngineDelegate> delegate_;
  kit::ImagePtr source_;
  std::string effect_;
  kit::ImagePtr made_;
};
