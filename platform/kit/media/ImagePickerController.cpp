#include "kit/media/ImagePickerController.h"

#include <algorithm>

#include "kit/capture/CaptureDevice.h"
#include "kit/core/Expects.h"
#include "kit/core/Singleton.h"
#include "kit/graphics/ImageCV.h"
#include "kit/media/PhotoLibrary.h"
#include "kit/stores/FileSystem.h"

namespace kit {

bool ImagePickerController::isSourceTypeAvailable(ImagePickerControllerSourceType source) {
  return source != ImagePickerControllerSourceType::Camera ||
         !CaptureDevice::devicesWithMediaType(kMediaTypeVideo).empty();
}

void ImagePickerController::setCameraAvailableForTests(bool available) {
  if (available) {
    CaptureDevice::setDevicesForTests({CaptureDevice::backWebcamConfig()});
  } else {
    CaptureDevice::setDevicesForTests({});
  }
}

void ImagePickerController::init() {
  NavigationController::init();
  auto albums = make<ViewController>();
  albums->init();
  albums->setTitle("Photos");
  setViewControllers({albums});
}

void ImagePickerController::setSourceType(ImagePickerControllerSourceType s) {
  LQ_EXPECTS(isSourceTypeAvailable(s));  // the platform raises for an unavailable source
  sourceType_ = s;
}

bool ImagePickerController::pickLibraryImageForTests(size_t index) {
  if (sourceType_ == ImagePickerControllerSourceType::Camera) return false;
  auto paths = PhotoLibrary::shared().assetPaths();
  if (index >= paths.size()) return false;
  auto image = PhotoLibrary::loadImage(paths[index]);
  if (!image) return false;
  ImagePickerInfo info;
  info.originalImage = image;
  auto ext = fs::pathExtension(paths[index]);
  std::transform(ext.begin(), ext.end(), ext.begin(), [](unsigned char c) { return std::toupper(c); });
  info.referenceURL = "assets-library://asset/asset." + ext + "?id=" + fs::lastPathComponent(paths[index]);
  deliver(std::move(info));
  return true;
}

bool ImagePickerController::pickImageForTests(const ImagePtr& image) {
  if (!image || image->isEmpty()) return false;
  ImagePickerInfo info;
  info.originalImage = image;
  deliver(std::move(info));
  return true;
}

void ImagePickerController::deliver(ImagePickerInfo info) {
  auto keep = self<ImagePickerController>();
  if (allowsEditing_) {
    // The editor keeps the largest centred square.
    const cv::Mat& m = matOf(*info.originalImage);
    int side = std::min(m.cols, m.rows);
    cv::Rect crop((m.cols - side) / 2, (m.rows - side) / 2, side, side);
    info.cropRect = {double(crop.x), double(crop.y), double(side), double(side)};
    info.editedImage =
        imageFromMat(m(crop).clone(), info.originalImage->scale(), info.originalImage->imageOrientation());
  }
  auto d = pickerDelegate();
  if (!d || !d->didFinishPickingMediaWithInfo(*this, info)) dismissViewControllerAnimated(true);
}

void ImagePickerController::cancelForTests() {
  auto keep = self<ImagePickerController>();
  auto d = pickerDelegate();
  if (!d || !d->imagePickerControllerDidCancel(*this)) dismissViewControllerAnimated(true);
}

}  // namespace kit
