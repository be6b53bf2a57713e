/*
 * Keeps a photo library as plain files in one sandbox folder, whose direct files form the
 * saved-photos album and whose sub-folders are further albums. File names carry a zero-padded
 * number, so sorting by name gives the order of adding, and album listings reverse it. A save
 * checks authorisation and input on the caller's thread, writes on the global queue and posts its
 * outcome to the main run loop. Reading goes from a folder listing to assets, which decode their
 * pixels only when asked for an image. Status, name sequence and the count of running writes are
 * process-wide atomics.
 */
#include "kit/media/PhotoLibrary.h"

#include <algorithm>
#include <atomic>
#include <opencv2/imgcodecs.hpp>
#include <opencv2/imgproc.hpp>

#include "kit/core/Queue.h"
#include "kit/core/RunLoop.h"
#include "kit/core/Singleton.h"
#include "kit/graphics/ImageCV.h"
#include "kit/stores/FileSystem.h"
#include "kit/stores/Sandbox.h"
#include "kit/system/Device.h"

namespace kit {

namespace {

std::atomic<int> gStatus{static_cast<int>(PhotoAuthorizationStatus::Authorized)};
std::atomic<uint64_t> gSequence{0};
std::atomic<int> gWrites{0};

// One save under way while it is held (by its task, until the task is done with).
struct Saving {
  Saving() { gWrites.fetch_add(1); }
  ~Saving() { gWrites.fetch_sub(1); }
  // Not copyable: a copy would count down on destruction without ever having counted up.
  Saving(const Saving&) = delete;
  Saving& operator=(const Saving&) = delete;
};

std::string lowerExtension(const std::string& path) {
  auto ext = fs::pathExtension(path);
  // The cast matters because std::tolower is undefined for negative values, which a plain char of
  // a non-ASCII name can hold.
  for (auto& c : ext) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return ext;
}

bool isVideoFile(const std::string& path) {
  auto ext = lowerExtension(path);
  return ext == "mov" || ext == "mp4" || ext == "m4v";
}

// A new file name that sorts after every existing one in the folder.
std::string nextFileName(const std::string& extension, const std::string& folder = PhotoLibrary::folder()) {
  size_t existing = fs::isDirectory(folder) ? fs::list(folder).size() : 0;
  // The sequence gives two saves that see the same listing different starting numbers. With 3
  // entries and a sequence of 0 the name is IMG_000004; the next call sees 4 entries and a
  // sequence of 1 and gives IMG_000006, so gaps are normal and only the order counts.
  uint64_t n = existing + gSequence.fetch_add(1) + 1;
  char buf[32];
  snprintf(buf, sizeof buf, "IMG_%06llu.", static_cast<unsigned long long>(n));
  std::string name = buf + extension;
  // Files may have been removed or brought in under other numbers, so the count alone does not
  // prove a name free; step up until it is.
  while (fs::exists(fs::join(folder, name))) {
    snprintf(buf, sizeof buf, "IMG_%06llu.", static_cast<unsigned long long>(++n));
    name = buf + extension;
  }
  return name;
}

bool isImageFile(const std::string& path) {
  auto ext = lowerExtension(path);
  return ext == "png" || ext == "jpg" || ext == "jpeg" || ext == "gif";
}

// The asset files of one album folder, newest first: pictures whose header reads, and videos.
std::vector<PhotoAsset> assetsOf(const std::string& folder) {
  // A missing folder gives an empty list. A video is taken by its extension alone, while a
  // picture's file is read and must have a header that gives a pixel size.
  std::vector<PhotoAsset> assets;
  if (!fs::isDirectory(folder)) return assets;
  std::vector<std::string> names = fs::list(folder);
  std::sort(names.begin(), names.end());
  // Walked backwards, since the highest number is the newest file.
  for (auto it = names.rbegin(); it != names.rend(); ++it) {
    auto path = fs::join(folder, fs::lastPathComponent(*it));
    if (fs::isDirectory(path)) continue;
    if (isVideoFile(path)) {
      assets.push_back({path, true});
      continue;
    }
    if (!isImageFile(path)) continue;
    auto data = fs::readFile(path);
    if (!data || !encodedPixelSize(*data)) continue;  // unreadable: skipped
    assets.push_back({path, false});
  }
  return assets;
}

std::string upper(std::string s) {
  for (auto& c : s) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return s;
}

const char* const kURLPrefix = "assets-library://asset/asset.";

}  // namespace

std::string PhotoAsset::url() const {
  // The id is the path below the library's folder.
  const std::string root = PhotoLibrary::folder() + "/";
  // rfind with position 0 tests for a prefix. Trip/IMG_000004.png below the folder gives the id
  // "Trip/IMG_000004.png" and the extension "PNG"; a path outside the folder keeps just its file
  // name. assetForURL takes this form apart again, so the two must change together.
  std::string id = path.rfind(root, 0) == 0 ? path.substr(root.size()) : fs::lastPathComponent(path);
  const std::string ext = upper(fs::pathExtension(path));
  return std::string(kURLPrefix) + ext + "?id=" + id + "&ext=" + ext;
}

ImagePtr PhotoAsset::fullResolutionImage() const {
  return isVideo ? nullptr : PhotoLibrary::loadImage(path);
}

ImagePtr PhotoAsset::thumbnail() const {
  auto image = fullResolutionImage();
  if (!image) return nullptr;
  cv::Mat m = matOf(*image);
  // The largest centred square is cut out first, so the picture is cropped and not squeezed: 400 ×
  // 300 gives a side of 300 at x 50, y 0, then 150 × 150.
  const int side = std::min(m.cols, m.rows);
  cv::Mat square = m(cv::Rect((m.cols - side) / 2, (m.rows - side) / 2, side, side));
  cv::Mat out;
  constexpr int kThumbnailSide = 150;
  // Area averaging suits shrinking; a picture with a side of 150 or less is enlarged or kept with
  // linear interpolation.
  cv::resize(square, out, cv::Size(kThumbnailSide, kThumbnailSide), 0, 0,
             side > kThumbnailSide ? cv::INTER_AREA : cv::INTER_LINEAR);
  return imageFromMat(out);
}

ImagePtr PhotoAsset::fullScreenImage() const {
  auto image = fullResolutionImage();
  if (!image) return nullptr;
  const Rect screen = Screen::main().bounds();
  const double maxW = screen.size.width * Screen::main().scale(), maxH = screen.size.height * Screen::main().scale();
  cv::Mat m = uprightBGRA(*image);
  // One factor for both sides keeps the proportions, and the 1.0 stops enlargement. For a 640 ×
  // 1136 pixel screen, a 1280 × 960 picture gets min(1, 0.5, 1.18) = 0.5 and becomes 640 × 480.
  const double k = std::min({1.0, maxW / m.cols, maxH / m.rows});
  if (k >= 1.0) return imageFromMat(m.clone());
  cv::Mat out;
  // The lower bound of 1 keeps a very thin picture from rounding down to a zero side, which
  // cv::resize rejects.
  cv::resize(m, out, cv::Size(std::max(1, static_cast<int>(m.cols * k)), std::max(1, static_cast<int>(m.rows * k))), 0,
             0, cv::INTER_AREA);
  return imageFromMat(out);
}

int64_t PhotoAlbum::numberOfPhotos() const {
  return std::count_if(assets.begin(), assets.end(), [](const PhotoAsset& a) { return !a.isVideo; });
}

ImagePtr PhotoAlbum::posterImage() const {
  for (const auto& asset : assets) {
    // Relies on the assets being newest first, and decodes just this one file.
    if (!asset.isVideo) return asset.thumbnail();
  }
  return nullptr;
}

PhotoLibrary& PhotoLibrary::shared() {
  static PhotoLibrary library;
  return library;
}

std::string PhotoLibrary::folder() {
  return fs::join(Sandbox::home(), "PhotoLibrary");
}

PhotoAuthorizationStatus PhotoLibrary::authorizationStatus() const {
  return static_cast<PhotoAuthorizationStatus>(gStatus.load());
}

void PhotoLibrary::setAuthorizationStatusForTests(PhotoAuthorizationStatus status) {
  // The reset puts the status back to Authorized, so a status set by one test does not carry over.
  registerSingletonReset([] { gStatus = static_cast<int>(PhotoAuthorizationStatus::Authorized); });
  gStatus = static_cast<int>(status);
}

void PhotoLibrary::saveImageToSavedPhotosAlbum(const ImagePtr& image, Completion completion) {
  // Every outcome, early refusals included, goes through this function, so the completion is
  // always posted to the main loop; an empty completion is skipped.
  auto done = [completion](std::optional<Error> error) {
    if (completion) RunLoop::main().post([completion, error] { completion(error); });
  };
  // NotDetermined is refused here as well, not only Denied and Restricted.
  if (authorizationStatus() != PhotoAuthorizationStatus::Authorized) {
    done(Error{kAssetsLibraryErrorDomain, kAssetsLibraryAccessUserDeniedError, "User denied access"});
    return;
  }
  if (!image || image->isEmpty()) {
    done(Error{kAssetsLibraryErrorDomain, kAssetsLibraryWriteFailedError, "Write failed"});
    return;
  }
  // The task holds the image and the Saving until it is destroyed, which is after done has posted;
  // the write count therefore drops only once the completion is queued. The shared pointer lets
  // copies of the task share a single count.
  Queue::global().async([image, done, saving = std::make_shared<Saving>()] {
    std::vector<uchar> png;
    bool ok = false;
    // An encoder exception becomes an ordinary write error, so the completion still gets an
    // answer.
    try {
      ok = cv::imencode(".png", matOf(*image), png);
    } catch (const cv::Exception&) {
      ok = false;
    }
    if (ok) {
      // The folder may not exist before the first save, so it is made before a name is chosen and
      // the file written.
      fs::createDirectory(folder());
      ok = fs::writeFileAtomic(fs::join(folder(), nextFileName("png")), std::string(png.begin(), png.end()));
    }
    done(ok ? std::nullopt
            : std::optional<Error>(Error{kAssetsLibraryErrorDomain, kAssetsLibraryWriteFailedError, "Write failed"}));
  });
}

std::optional<std::vector<PhotoAlbum>> PhotoLibrary::albums(Error* error) const {
  if (authorizationStatus() == PhotoAuthorizationStatus::Denied ||
      authorizationStatus() == PhotoAuthorizationStatus::Restricted) {
    if (error) *error = Error{kAssetsLibraryErrorDomain, kAssetsLibraryAccessUserDeniedError, "User denied access"};
    return std::nullopt;
  }
  std::vector<PhotoAlbum> albums;
  // This album is present even when the folder is missing, with no assets then. Sub-folders are
  // skipped by assetsOf, so their pictures appear only in their own album.
  albums.push_back({kSavedPhotosName, true, assetsOf(folder())});
  if (fs::isDirectory(folder())) {
    std::vector<std::string> names = fs::list(folder());
    std::sort(names.begin(), names.end());
    for (const auto& name : names) {
      auto path = fs::join(folder(), fs::lastPathComponent(name));
      if (fs::isDirectory(path)) albums.push_back({fs::lastPathComponent(name), false, assetsOf(path)});
    }
  }
  return albums;
}

std::optional<PhotoAsset> PhotoLibrary::assetForURL(const std::string& url) const {
  // The last "&ext=" is taken, so an id that itself contains that text stays whole.
  const auto idAt = url.find("?id="), extAt = url.rfind("&ext=");
  if (url.rfind(kURLPrefix, 0) != 0 || idAt == std::string::npos || extAt == std::string::npos || extAt < idAt) {
    return std::nullopt;
  }
  // The 4 is the length of "?id=". No "&" occurs in that marker, so a later "&ext=" starts at idAt
  // + 4 or beyond and the length cannot go below zero.
  const std::string id = url.substr(idAt + 4, extAt - idAt - 4);
  // One album level at most, and nothing that leaves the library's folder.
  if (id.empty() || id.find("..") != std::string::npos || id[0] == '/' || std::count(id.begin(), id.end(), '/') > 1) {
    return std::nullopt;
  }
  const std::string path = fs::join(folder(), id);
  if (!fs::exists(path) || fs::isDirectory(path)) return std::nullopt;
  // Only existence and extension are checked, not the header, so this can return an unreadable
  // picture that album listings leave out.
  if (isVideoFile(path)) return PhotoAsset{path, true};
  if (!isImageFile(path)) return std::nullopt;
  return PhotoAsset{path, false};
}

void PhotoLibrary::writeImageDataToSavedPhotosAlbum(
    std::string data, const std::string& extension,
    std::function<void(std::optional<std::string> url, std::optional<Error>)> completion) {
  auto done = [completion](std::optional<std::string> url, std::optional<Error> error) {
    if (completion) RunLoop::main().post([completion, url, error] { completion(url, error); });
  };
  if (authorizationStatus() != PhotoAuthorizationStatus::Authorized) {
    done(std::nullopt, Error{kAssetsLibraryErrorDomain, kAssetsLibraryAccessUserDeniedError, "User denied access"});
    return;
  }
  // The header check must come before data is moved into the task below. The bytes are then stored
  // without decoding, which keeps the frames of an animated GIF.
  if (data.empty() || !encodedPixelSize(data)) {
    done(std::nullopt, Error{kAssetsLibraryErrorDomain, kAssetsLibraryWriteFailedError, "Write failed"});
    return;
  }
  Queue::global().async([data = std::move(data), extension, done, saving = std::make_shared<Saving>()] {
    fs::createDirectory(folder());
    const std::string path = fs::join(folder(), nextFileName(extension.empty() ? "gif" : extension));
    if (!fs::writeFileAtomic(path, data)) {
      done(std::nullopt, Error{kAssetsLibraryErrorDomain, kAssetsLibraryWriteFailedError, "Write failed"});
      return;
    }
    done(PhotoAsset{path, false}.url(), std::nullopt);
  });
}

int PhotoLibrary::writesInFlight() {
  return gWrites.load();
}

std::vector<std::string> PhotoLibrary::assetPaths() const {
  std::vector<std::string> paths;
  if (!fs::isDirectory(folder())) return paths;
  // Direct files only, chosen by extension without reading them; videos and album sub-folders'
  // files are not included.
  for (const auto& name : fs::list(folder())) {
    auto path = fs::join(folder(), fs::lastPathComponent(name));
    if (isImageFile(path)) paths.push_back(path);
  }
  std::sort(paths.begin(), paths.end());
  return paths;
}

ImagePtr PhotoLibrary::loadImage(const std::string& path) {
  cv::Mat m;
  try {
    // IMREAD_UNCHANGED keeps an alpha channel and the stored bit depth, and does not apply EXIF
    // orientation. A file that cannot be read gives an empty matrix.
    m = cv::imread(path, cv::IMREAD_UNCHANGED);
  } catch (const cv::Exception&) {
    return nullptr;
  }
  // Only 8-bit channels are accepted: a 16-bit PNG gives nullptr. Grey and BGR pictures are then
  // widened to BGRA, the one layout passed on.
  if (m.empty() || m.depth() != CV_8U) return nullptr;
  cv::Mat bgra;
  switch (m.channels()) {
    case 1:
      cv::cvtColor(m, bgra, cv::COLOR_GRAY2BGRA);
      break;
    case 3:
      cv::cvtColor(m, bgra, cv::COLOR_BGR2BGRA);
      break;
    case 4:
      bgra = m;
      break;
    default:
      return nullptr;
  }
  return imageFromMat(bgra);
}

std::string PhotoLibrary::addFileForTests(const std::string& sourcePath, const std::string& album) {
  const std::string target = album.empty() ? folder() : fs::join(folder(), album);
  fs::createDirectory(folder());
  fs::createDirectory(target);
  auto ext = fs::pathExtension(sourcePath);
  // The target folder is handed over so that the number follows the entries of that album, not
  // those of the library's root.
  auto path = fs::join(target, nextFileName(ext.empty() ? "png" : ext, target));
  fs::copy(sourcePath, path, true);
  return path;
}

}  // namespace kit
