#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "kit/Forward.h"

class VZUserInfoItem;
class VZAlbumMoveDelegate;
class VZPostDetailItem;

// The album screens other areas open (src/album/VZAlbumRoutes.cpp).
namespace VZRoutes {
std::shared_ptr<kit::ViewController> album(const std::string& collectId);
// Another user's album, with its title and its owner.
std::shared_ptr<kit::ViewController> album(const std::string& collectId, const std::string& title,
                                           const std::shared_ptr<VZUserInfoItem>& owner);
// Choosing the album a post is collected into, as the root of a navigation controller; the
// delegate hears of the move.
std::shared_ptr<kit::ViewController> albumMove(const std::shared_ptr<VZPostDetailItem>& post,
                                               std::weak_ptr<VZAlbumMoveDelegate> delegate);
// A user's posts (type 0) or albums, and the user's collected albums.
std::shared_ptr<kit::ViewController> showOrAlbum(const std::shared_ptr<VZUserInfoItem>& user, int64_t type);
std::shared_ptr<kit::ViewController> collectAlbum(const std::shared_ptr<VZUserInfoItem>& user);
}  // namespace VZRoutes
