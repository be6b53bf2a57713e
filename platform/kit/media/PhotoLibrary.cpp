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

namespace kit {

namespace {

std::atomic<int> gStatus{static_cast<int>(PhotoAuthorizationStatus::Authorized)};
std::atomic<uint64_t> gSequence{0};

// A new file name that sorts after every existing one.
std::string nextFileName(const std::string& extension) {
  auto existing = PhotoLibrary::shared().assetPaths();
  uint64_t n = existing.size() + gSequence.fetch_add(1) + 1;
  char buf[32];
  snprintf(buf, sizeof buf, "IMG_%06llu.", static_cast<unsigned long long>(n));
  std::string name = buf + extension;
  while (fs::exists(fs::join(PhotoLibrary::folder(), name))) {
    snprintf(buf, sizeof buf, "IMG_%06llu.", static_cast<unsigned long long>(++n));
    name = buf + extension;
  }
  return name;
}

bool isImageFile(const std::string& path) {
  auto ext = fs::pathExtension(path);
  for (auto& c : ext) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return ext == "png" || ext == "jpg" || ext == "jpeg";
}

}  // namespace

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
  registerSingletonReset([] { gStatus = static_cast<int>(PhotoAuthorizationStatus::Authorized); });
  gStatus = static_cast<int>(status);
}

void PhotoLibrary::saveImageToSavedPhotosAlbum(const ImagePtr& image, Completion completion) {
  auto done = [completion](std::optional<Error> error) {
    if (completion) RunLoop::main().post([completion, error] { completion(error); });
  };
  if (authorizationStatus() != PhotoAuthorizationStatus::Authorized) {
    done(Error{kAssetsLibraryErrorDomain, kAssetsLibraryAccessUserDeniedError, "User denied access"});
    return;
  }
  if (!image || image->isEmpty()) {
    done(Error{kAssetsLibraryErrorDomain, kAssetsLibraryWriteFailedError, "Write failed"});
    return;
  }
  Queue::global().async([image, done] {
    std::vector<uchar> png;
    bool ok = false;
    try {
      ok = cv::imencode(".png", matOf(*image), png);
    } catch (const cv::Exception&) {
      ok = false;
    }
    if (ok) {
      fs::createDirectory(folder());
      ok = fs::writeFileAtomic(fs::join(folder(), nextFileName("png")), std::string(png.begin(), png.end()));
    }
    done(ok ? std::nullopt
            : std::optional<Error>(Error{kAssetsLibraryErrorDomain, kAssetsLibraryWriteFailedError, "Write failed"}));
  });
}

std::vector<std::string> PhotoLibrary::assetPaths() const {
  std::vector<std::string> paths;
  if (!fs::isDirectory(folder())) return paths;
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
    m = cv::imread(path, cv::IMREAD_UNCHANGED);
  } catch (const cv::Exception&) {
    return nullptr;
  }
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

std::string PhotoLibrary::addFileForTests(const std::string& sourcePath) {
  fs::createDirectory(folder());
  auto ext = fs::pathExtension(sourcePath);
  auto path = fs::join(folder(), nextFileName(ext.empty() ? "png" : ext));
  fs::copy(sourcePath, path, true);
  return path;
}

}  // namespace kit
