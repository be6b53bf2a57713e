#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <optional>
#include <string>
#include <vector>

#include "kit/Forward.h"
#include "kit/core/Error.h"

class VZAlbumService;
class VZBaseVC;
class VZCustomAlbumeAlterViewDelegate;
class VZPostDetailItem;
class VZSingleCollectItem;

// What the album screens share: the confirmation alerts, the post pager's list, the album
// form's openings and the requests its answers send.
namespace albumscreens {

// The name an album may have: 1 to 25 UTF-16 units. The refusal's tip, or nothing.
std::optional<std::string> nameRefusal(const std::string& name, const std::string& tooShort);
// The tip refusing a new album named as one of the albums shown.
inline constexpr const char* kNameTaken = "已有同名的相册";
// Whether one of the albums among a list's items has the name.
bool nameTaken(const std::vector<std::shared_ptr<kit::Object>>& items, const std::string& name);

// A "取消"/"确定" alert; only "确定" runs `ok`.
void confirm(const std::string& title, const std::string& message, std::function<void()> ok);

// True when `screen` is what its navigation controller shows.
bool isVisible(const kit::ViewController& screen);

// The pager's list of a tapped post: the post, plot and topic items in list order, and the
// tapped one's place among them (nothing when it is none of them).
struct PagerList {
  std::vector<std::shared_ptr<VZPostDetailItem>> posts;
  std::optional<uint64_t> index;
};
PagerList pagerList(const std::vector<std::shared_ptr<kit::Object>>& items, const std::shared_ptr<kit::Object>& tapped);

// The album form for a new album ("新建收藏") or for editing `album` ("编辑相册", whose cancel
// button reads "删除相册"), shown over the key window. Offline only the no-network tip shows.
bool openCreateForm(VZBaseVC& screen, std::weak_ptr<VZCustomAlbumeAlterViewDelegate> delegate);
bool openEditForm(VZBaseVC& screen, std::weak_ptr<VZCustomAlbumeAlterViewDelegate> delegate,
                  const VZSingleCollectItem& album);

// The form's save in the grids: creates an album (none named as one of the albums among
// `shown`) or renames `album`, with the tips of the grids; `reload` runs after a success,
// `failed` with the error after a failure.
using Failed = std::function<void(const std::optional<kit::Error>&, const nlohmann::json&)>;
void saveAlbum(VZBaseVC& screen, VZAlbumService& service, bool create,
               const std::shared_ptr<VZSingleCollectItem>& album,
               const std::vector<std::shared_ptr<kit::Object>>& shown, const std::string& name,
               const std::string& detail, std::function<void()> reload, Failed failed);
// Asks "您确定要删除 %@ 相册吗?"; only "确定" runs `ok`.
void askToDeleteAlbum(const VZSingleCollectItem& album, std::function<void()> ok);
// Deletes the album, with the tip "删除成功" and `reload` after a success.
void deleteAlbum(VZBaseVC& screen, VZAlbumService& service, const std::shared_ptr<VZSingleCollectItem>& album,
                 std::function<void()> reload, Failed failed);

}  // namespace albumscreens
