#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "kit/core/Error.h"
#include "kit/graphics/Image.h"

namespace kit {

enum class PhotoAuthorizationStatus : int { NotDetermined = 0, Restricted = 1, Denied = 2, Authorized = 3 };

inline constexpr const char* kAssetsLibraryErrorDomain = "ALAssetsLibraryErrorDomain";
inline constexpr int64_t kAssetsLibraryWriteFailedError = -3301;
inline constexpr int64_t kAssetsLibraryAccessUserDeniedError = -3311;

// The photo library: a folder of the sandbox ("PhotoLibrary" under the home), one PNG or JPEG
// file per picture, in the order they were added (file names sort by that order).
class PhotoLibrary {
 public:
  using Completion = std::function<void(std::optional<Error>)>;

  static PhotoLibrary& shared();
  static std::string folder();

  PhotoAuthorizationStatus authorizationStatus() const;
  void setAuthorizationStatusForTests(PhotoAuthorizationStatus status);

  // Writes the picture into the album off the main thread; the completion runs on the main loop
  // with no error on success, an access error when the library is not authorised, a write error
  // when the file could not be written.
  void saveImageToSavedPhotosAlbum(const ImagePtr& image, Completion completion);

  // The pictures' files, oldest first.
  std::vector<std::string> assetPaths() const;
  // The picture of a file of the library (or of any image file); nullptr when unreadable.
  static ImagePtr loadImage(const std::string& path);
  // Puts an image file into the library as the newest picture; returns its path.
  std::string addFileForTests(const std::string& sourcePath);

 private:
  PhotoLibrary() = default;
};

}  // namespace kit
