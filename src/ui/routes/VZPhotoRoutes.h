#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "kit/Forward.h"

class photoEditingDelegate;
struct VZNailRecord;

// The photo screens other areas open (src/photo/VZPhotoRoutes.cpp).
namespace VZRoutes {
// The photo library for picking pictures (the caller puts it in a navigation controller):
// `type` and `imageCount` as the library takes them; `isRoot`: the publish tab's own library;
// `isAdd`: adding to the post being written.
std::shared_ptr<kit::ViewController> photoLibrary(int64_t type, int64_t imageCount, bool isRoot, bool isAdd);
// For a screen of the photo library: whether it is the publish tab's own; nullopt for any
// other screen.
std::optional<bool> photoLibraryIsRoot(const std::shared_ptr<kit::ViewController>& screen);
// Editing the pictures, starting at `index`, as the root of its own navigation controller (made
// before the editor gets its pictures, so that its counter and "确定" are on that bar), ready to be
// presented; the delegate hears of the result.
std::shared_ptr<kit::ViewController> photoEditing(const std::vector<std::shared_ptr<const kit::Image>>& photos,
                                                  int64_t index, std::weak_ptr<photoEditingDelegate> delegate);
// Choosing a picture's tags, presented; `finished` hears of the tags chosen.
std::shared_ptr<kit::ViewController> cameraTags(const std::vector<std::string>& tags,
                                                std::function<void(const std::vector<std::string>&)> finished);
// The beautify page that follows the try-on camera, without a picture.
std::shared_ptr<kit::ViewController> beautify();
// The beautify page of a try-on picture: the picture (thumbnail and source), the nails placed
// on it with the GIF of each, the background GIF pair (none: empty), and the hand's points and
// angles.
std::shared_ptr<kit::ViewController> beautify(const std::shared_ptr<const kit::Image>& thumbnail,
                                              const std::shared_ptr<const kit::Image>& source,
                                              std::vector<VZNailRecord> nails, std::vector<std::string> gifNails,
                                              std::vector<std::string> background, std::vector<kit::Point> points,
                                              std::vector<double> angles);
}  // namespace VZRoutes
