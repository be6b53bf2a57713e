#pragma once

#include <memory>
#include <string>
#include <vector>

#include "kit/core/Geometry.h"
#include "kit/graphics/Image.h"
#include "kit/screens/NavigationController.h"

namespace kit {

class ImagePickerController;

enum class ImagePickerControllerSourceType : int { PhotoLibrary = 0, Camera = 1, SavedPhotosAlbum = 2 };
enum class ImagePickerControllerCameraDevice : int { Rear = 0, Front = 1 };

inline constexpr const char* kMediaTypeImage = "public.image";
inline constexpr const char* kMediaTypeMovie = "public.movie";

// What the user picked.
struct ImagePickerInfo {
  std::string mediaType = kMediaTypeImage;
  ImagePtr originalImage;
  ImagePtr editedImage;      // only when editing is allowed: the square the user kept
  Rect cropRect;             // in the original's pixels
  std::string referenceURL;  // the library asset's address, empty for a camera picture
};

// The picker's delegate. An operation that answers false (not implemented) leaves the picker
// to dismiss itself, as the platform does.
class ImagePickerControllerDelegate {
 public:
  virtual ~ImagePickerControllerDelegate() = default;
  virtual bool didFinishPickingMediaWithInfo(ImagePickerController&, const ImagePickerInfo&) { return false; }
  virtual bool imagePickerControllerDidCancel(ImagePickerController&) { return false; }
};

// The platform's picture picker: the photo library (a folder, see PhotoLibrary) or the camera.
// Its screen has a "Cancel" button on the right of its bar (the escape gesture cancels too); for
// the library it shows the saved photos as a grid of thumbnails, newest first, and a tap on one
// picks it. Tests play the user: pick a picture of the library, take one with the camera, or cancel.
class ImagePickerController : public NavigationController {
 public:
  static bool isSourceTypeAvailable(ImagePickerControllerSourceType source);
  static void setCameraAvailableForTests(bool available);

  void init() override;

  ImagePickerControllerSourceType sourceType() const { return sourceType_; }
  void setSourceType(ImagePickerControllerSourceType s);
  bool allowsEditing() const { return allowsEditing_; }
  void setAllowsEditing(bool a) { allowsEditing_ = a; }
  const std::vector<std::string>& mediaTypes() const { return mediaTypes_; }
  void setMediaTypes(std::vector<std::string> t) { mediaTypes_ = std::move(t); }
  ImagePickerControllerCameraDevice cameraDevice() const { return cameraDevice_; }
  void setCameraDevice(ImagePickerControllerCameraDevice d) { cameraDevice_ = d; }
  bool showsCameraControls() const { return showsCameraControls_; }
  void setShowsCameraControls(bool s) { showsCameraControls_ = s; }

  std::shared_ptr<ImagePickerControllerDelegate> pickerDelegate() const { return pickerDelegate_.lock(); }
  // The delegate (the platform's single delegate serves the picker and its navigation).
  void setDelegate(std::weak_ptr<ImagePickerControllerDelegate> d) { pickerDelegate_ = std::move(d); }

  // The user picks the library's picture at the index (oldest first); false when there is none
  // or the source is the camera.
  bool pickLibraryImageForTests(size_t index);
  // The user picks this picture file of the library (a tap on its thumbnail); false when it
  // cannot be read.
  bool pickLibraryFile(const std::string& path);
  // The user takes (camera) or picks (library) this picture.
  bool pickImageForTests(const ImagePtr& image);
  void cancelForTests();
  // The user's Cancel: the delegate is told, or else the picker dismisses itself.
  void cancel();

 private:
  void deliver(ImagePickerInfo info);
  ImagePickerControllerSourceType sourceType_ = ImagePickerControllerSourceType::PhotoLibrary;
  bool allowsEditing_ = false;
  std::vector<std::string> mediaTypes_{kMediaTypeImage};
  ImagePickerControllerCameraDevice cameraDevice_ = ImagePickerControllerCameraDevice::Rear;
  bool showsCameraControls_ = true;
  std::weak_ptr<ImagePickerControllerDelegate> pickerDelegate_;
};

}  // namespace kit
