/*
 * Looks up resource pictures by name, some by screen height, and reports the outcome of saving
 * pictures to the album. Callbacks can be attached to a picture in a table shared by the whole
 * process and guarded by one mutex; image() later finds and runs them. savedPhotosAlbum does not
 * use that table: it carries its callbacks in the closure given to the library.
 */
#include "foundation/images/UIImage+Extend.h"

#include <map>
#include <mutex>

#include "kit/media/PhotoLibrary.h"
#include "kit/stores/Bundle.h"
#include "kit/stores/FileSystem.h"
#include "kit/system/Device.h"

namespace {

// The weak reference lets the table notice that a picture is gone without keeping it alive.
struct Callbacks {
  std::weak_ptr<const kit::Image> image;
  CompleteBlockType complete;
  FailBlockType fail;
};

// Callbacks by picture; entries of pictures that are gone are dropped as the table is used.
std::map<const kit::Image*, Callbacks>& table() {
  static std::map<const kit::Image*, Callbacks> t;
  return t;
}
std::mutex& tableMu() {
  static std::mutex m;
  return m;
}

// The caller must hold tableMu, and may use the returned pointer only while holding it, since
// another call can erase the entry.
Callbacks* entryFor(const kit::ImagePtr& image, bool create) {
  auto& t = table();
  // Dead entries go before the lookup: a new picture may be allocated at a dead one's address and
  // would otherwise inherit its callbacks.
  std::erase_if(t, [](const auto& e) { return e.second.image.expired(); });
  auto it = t.find(image.get());
  if (it != t.end()) return &it->second;
  if (!create) return nullptr;
  return &t.emplace(image.get(), Callbacks{image, {}, {}}).first->second;
}

double screenHeight() {
  return kit::Screen::main().bounds().height();
}

}  // namespace

kit::ImagePtr resourceImage(const std::string& name, const std::string& type) {
  auto path = kit::Bundle::main().pathForResource(name, type);
  return path ? kit::Image::imageWithContentsOfFile(*path) : nullptr;
}

kit::ImagePtr launchImage() {
  return kit::Image::imageNamed(screenHeight() == 568 ? "LaunchImage-700-568h" : "LaunchImage-700");
}

kit::ImagePtr deviceImageNamed(const std::string& name) {
  std::string variant = name;
  double h = screenHeight();
  // The heights exclude one another, so at most one suffix is added: "hand" at 667 becomes
  // "hand_ip6". At other heights the name stays plain and the second lookup is skipped.
  if (h == 568) variant += "_ip5";
  if (h == 667) variant += "_ip6";
  if (h == 736 || h == 414) variant += "_ip6p";
  auto plain = kit::Image::imageNamed(name);
  auto device = variant == name ? nullptr : kit::Image::imageNamed(variant);
  return device ? device : plain;
}

kit::ImagePtr resizeWithImageName(const std::string& name, double leftCap, double topCap) {
  auto picture = kit::Image::imageNamed(name);
  if (!picture) return nullptr;
  kit::Size s = picture->size();
  // Caps are cut to whole points: a width of 25 with a share of 0.5 gives 12.
  return picture->stretchableImageWithLeftCapWidth(static_cast<int>(s.width * leftCap),
                                                   static_cast<int>(s.height * topCap));
}

kit::ImagePtr resizeWithImageName(const std::string& name) {
  return resizeWithImageName(name, 0.5, 0.5);
}

CompleteBlockType CompleteBlock(const kit::ImagePtr& image) {
  std::lock_guard lock(tableMu());
  auto* e = image ? entryFor(image, false) : nullptr;
  // Returns a copy made under the lock, so the caller runs it unlocked and the callback may itself
  // attach or read callbacks without deadlock.
  return e ? e->complete : nullptr;
}

void setCompleteBlock(const kit::ImagePtr& image, CompleteBlockType block) {
  if (!image) return;
  std::lock_guard lock(tableMu());
  entryFor(image, true)->complete = std::move(block);
}

FailBlockType FailBlock(const kit::ImagePtr& image) {
  std::lock_guard lock(tableMu());
  auto* e = image ? entryFor(image, false) : nullptr;
  return e ? e->fail : nullptr;
}

void setFailBlock(const kit::ImagePtr& image, FailBlockType block) {
  if (!image) return;
  std::lock_guard lock(tableMu());
  entryFor(image, true)->fail = std::move(block);
}

void savedPhotosAlbum(const kit::ImagePtr& image, std::function<void(const std::optional<std::string>&)> success,
                      std::function<void()> failBlock) {
  auto& library = kit::PhotoLibrary::shared();
  // The closure owns copies of both callbacks, so they outlive this call; either may be empty.
  library.saveImageToSavedPhotosAlbum(image, [success, failBlock](std::optional<kit::Error> error) {
    if (error) {
      if (failBlock) failBlock();
      return;
    }
    auto assets = kit::PhotoLibrary::shared().assetPaths();
    std::optional<std::string> url;
    if (!assets.empty()) url = "file://" + assets.back();
    if (success) success(url);
  });
}

void image(const kit::ImagePtr& receiver, const kit::ImagePtr&, const std::optional<kit::Error>& error, void*) {
  if (error) {
    if (auto fail = FailBlock(receiver)) fail();
  } else if (auto complete = CompleteBlock(receiver)) {
    complete(std::nullopt);
  }
}
