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

// One picture (or video) of the library. Videos are listed but have no pictures here.
struct PhotoAsset {
  std::string path;
  bool isVideo = false;

  // "assets-library://asset/asset.<EXT>?id=<album>/<file>&ext=<EXT>".
  std::string url() const;
  // A square thumbnail (the middle of the picture, 150 pixels a side); nullptr when unreadable.
  ImagePtr thumbnail() const;
  // The picture fitted into the screen's pixels (never enlarged), upright.
  ImagePtr fullScreenImage() const;
  // The picture as stored.
  ImagePtr fullResolutionImage() const;
};

// An album: the saved-photos album (the library's own folder) or one of its sub-folders.
struct PhotoAlbum {
  std::string name;
  bool isSavedPhotos = false;
  // Newest first; unreadable files are left out.
  std::vector<PhotoAsset> assets;

  // The number of photos (videos are not counted).
  int64_t numberOfPhotos() const;
  // The newest photo's thumbnail; nullptr for an album without photos.
  ImagePtr posterImage() const;
};

// The photo library: a folder of the sandbox ("PhotoLibrary" under the home), one PNG, JPEG or
// GIF file per picture, in the order they were added (file names sort by that order). Its files
// form the saved-photos album; each sub-folder is another album.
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

  // The name the saved-photos album shows.
  static constexpr const char* kSavedPhotosName = "相机胶卷";

  // The albums: the saved-photos album first, then the sub-folders by name. nullopt with the
  // access error when the library is not authorised.
  std::optional<std::vector<PhotoAlbum>> albums(Error* error = nullptr) const;
  // The asset of a URL made by PhotoAsset::url(); nullopt for another URL or a missing file.
  std::optional<PhotoAsset> assetForURL(const std::string& url) const;
  // Writes encoded bytes (a GIF …) as they are into the saved-photos album off the main thread;
  // the completion runs on the main loop with the new asset's URL, or the error.
  void writeImageDataToSavedPhotosAlbum(
      std::string data, const std::string& extension,
      std::function<void(std::optional<std::string> url, std::optional<Error>)> completion);

  // How many saves are under way off the main thread, their completions not yet posted (a host
  // waits for none before it calls the screen settled). Safe from any thread.
  static int writesInFlight();

  // The pictures' files, oldest first.
  std::vector<std::string> assetPaths() const;
  // The picture of a file of the library (or of any image file); nullptr when unreadable.
  static ImagePtr loadImage(const std::string& path);
  // Puts an image file into the library as the newest picture; returns its path. With an album
  // name, into that album (its sub-folder).
  std::string addFileForTests(const std::string& sourcePath, const std::string& album = {});

 private:
  PhotoLibrary() = default;
};

}  // namespace kit
