#pragma once

#include <memory>
#include <optional>
#include <string>

#include "kit/Forward.h"

class takePictureDelegate;

// The try-on screens other areas open (src/tryon/VZTryonRoutes.cpp).
namespace VZRoutes {
// The try-on camera as the root of a navigation controller, shown modally.
std::shared_ptr<kit::ViewController> tryOnCamera();
// Whether the device has a camera to take a picture with.
bool hasCamera();
// Taking a picture for a post (the caller puts it in a navigation controller). As the root of
// the publish flow (`isRoot`) a picture taken opens a new post; else it is handed to the
// delegate, added to the post being written when `isAdd`.
std::shared_ptr<kit::ViewController> takePicture(bool isRoot, bool isAdd = false,
                                                 std::weak_ptr<takePictureDelegate> delegate = {});
// For the take-picture screen: whether it is the root of the publish flow; nullopt for any
// other screen.
std::optional<bool> takePictureIsRoot(const std::shared_ptr<kit::ViewController>& screen);
}  // namespace VZRoutes
