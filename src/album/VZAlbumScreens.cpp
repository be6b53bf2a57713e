/*
 * Runs the steps around an album form: a network check and the opening, then the checks of its
 * answer, the request, and the tip and reload that follow a success. No state is kept here, so the
 * caller must remember between opening and answer whether it is creating and which album it edits.
 * The two open functions return whether the form came up, which tells the caller when to record
 * that. deleteAlbum sends its request without asking, so the question of askToDeleteAlbum has to
 * come first.
 */
#include "album/VZAlbumScreens.h"

#include <algorithm>
#include <nlohmann/json.hpp>

#include "album/VZAlbumService.h"
#include "album/VZCustomAlbumeAlterView.h"
#include "foundation/values/VZStringUtil.h"
#include "kit/controls/AlertView.h"
#include "kit/core/Guard.h"
#include "kit/text/Text.h"
#include "service/records/VZPostDetailItem.h"
#include "service/records/VZSingleCollectItem.h"
#include "ui/base/VZBaseVC.h"

using json = nlohmann::json;

namespace albumscreens {

namespace {
constexpr const char* kDetailHint = "请输入相册描述";
}

// Both limits are inclusive: lengths 1 and 25 pass, 0 gives the caller's `tooShort` and 26 the
// fixed tip.
std::optional<std::string> nameRefusal(const std::string& name, const std::string& tooShort) {
  const int64_t length = kit::text::length(name);
  if (length < 1) return tooShort;
  if (length > 25) return std::string("收藏名称太长");
  return std::nullopt;
}

// The match is exact, case included. Items that are not albums are skipped, and an album without a
// title matches no name, not even an empty one.
bool nameTaken(const std::vector<std::shared_ptr<kit::Object>>& items, const std::string& name) {
  return std::any_of(items.begin(), items.end(), [&](const std::shared_ptr<kit::Object>& item) {
    auto album = std::dynamic_pointer_cast<VZSingleCollectItem>(item);
    return album && album->collect_title == name;
  });
}

void confirm(const std::string& title, const std::string& message, std::function<void()> ok) {
  auto alert = kit::make<kit::AlertView>();
  alert->initWithTitle(title, message, {}, std::nullopt, {});
  alert->addButtonWithTitle("取消", kit::AlertActionStyle::Cancel);
  alert->addButtonWithTitle("确定", kit::AlertActionStyle::Default, std::move(ok));
  alert->show();
}

// Compares addresses, so another screen of the same class does not count. Without a navigation
// controller the answer is false.
bool isVisible(const kit::ViewController& screen) {
  auto nav = screen.navigationController();
  return nav && nav->visibleViewController().get() == &screen;
}

PagerList pagerList(const std::vector<std::shared_ptr<kit::Object>>& items,
                    const std::shared_ptr<kit::Object>& tapped) {
  PagerList list;
  for (const auto& item : items) {
    auto post = std::dynamic_pointer_cast<VZPostDetailItem>(item);
    if (!post || !post->post_type) continue;
    const std::string& kind = *post->post_type;
    if (kind != "post" && kind != "plot" && kind != "topic") continue;
    // The index is taken before the push, so it counts the posts kept so far, not the place in
    // `items`. With an album, a post and a tapped topic, the post gets 0 and `index` becomes 1.
    if (item == tapped) list.index = list.posts.size();
    list.posts.push_back(post);
  }
  return list;
}

bool openCreateForm(VZBaseVC& screen, std::weak_ptr<VZCustomAlbumeAlterViewDelegate> delegate) {
  if (!screen.checkNetWork()) {
    screen.showNoNetTip();
    return false;
  }
  auto form = kit::make<VZCustomAlbumeAlterView>();
  form->initWithTitle("新建收藏", "保存", "取消", "请输入相册名", kDetailHint, false);
  form->setDelegate(std::move(delegate));
  form->customTextFieldShow();
  return true;
}

bool openEditForm(VZBaseVC& screen, std::weak_ptr<VZCustomAlbumeAlterViewDelegate> delegate,
                  const VZSingleCollectItem& album) {
  if (!screen.checkNetWork()) {
    screen.showNoNetTip();
    return false;
  }
  // An album without a description offers an empty box with the hint as its placeholder, so the
  // hint is never saved as the description.
  const bool described = VZStringUtil::shareInstance()->isNONil(album.collect_detail);
  auto form = kit::make<VZCustomAlbumeAlterView>();
  // `described` picks both the text and how the form uses it: true puts the description in the box
  // as editable text, false passes the hint as a placeholder.
  form->initWithTitle("编辑相册", "保存", "删除相册", album.collect_title.value_or(""),
                      described ? *album.collect_detail : kDetailHint, described);
  form->setDelegate(std::move(delegate));
  form->customTextFieldShow();
  // The field exists only once initWithTitle has built the form. The title was also given as the
  // placeholder, so an emptied box still shows the old name.
  form->firstTextField()->setText(album.collect_title.value_or(""));
  return true;
}

void saveAlbum(VZBaseVC& screen, VZAlbumService& service, bool create,
               const std::shared_ptr<VZSingleCollectItem>& album,
               const std::vector<std::shared_ptr<kit::Object>>& shown, const std::string& name,
               const std::string& detail, std::function<void()> reload, Failed failed) {
  if (kit::text::length(name) < 1) {
    showErrorTip(screen, "相册名称太短");
    return;
  }
  // Only a new album is compared with those shown; an edit may keep its own name, which is among
  // them.
  if (create && nameTaken(shown, name)) {
    showErrorTip(screen, kNameTaken);
    return;
  }
  auto weak = screen.weakSelf<VZBaseVC>();
  // Builds the success handler for a given tip. It holds the screen weakly, so a screen that has
  // gone gets neither tip nor reload.
  auto done = [weak, reload](const std::string& tip) {
    return [weak, reload, tip](const std::string&, const json&) {
      auto self = weak.lock();
      if (!self) return;
      showSuccessTip(*self, tip);
      if (reload) reload();
    };
  };
  if (create) {
    json form{{"title", name}};
    // An empty description is left out of a creation, where it is optional. The update below
    // passes it even when empty, because the service lists it as required.
    if (!detail.empty()) form["detail"] = detail;
    service.getCreateAlbum(
        form, done("相册创建成功"),
        [keep = screen.self<VZBaseVC>(), failed](const std::optional<kit::Error>& error, const json& response) {
          keep->didNetworkError(std::optional<std::string>("相册创建失败"));
          if (failed) failed(error, response);
        });
    return;
  }
  // Without an id there is no album to name in the request: nothing is sent and neither `reload`
  // nor `failed` runs.
  if (!album || !album->collectId) return;
  service.getUpdateCollectInfo({{"title", name}, {"detail", detail}, {"collect_id", *album->collectId}},
                               done("修改成功"), failed);
}

void askToDeleteAlbum(const VZSingleCollectItem& album, std::function<void()> ok) {
  confirm("删除相册", "您确定要删除 " + album.collect_title.value_or("") + " 相册吗?", std::move(ok));
}

void deleteAlbum(VZBaseVC& screen, VZAlbumService& service, const std::shared_ptr<VZSingleCollectItem>& album,
                 std::function<void()> reload, Failed failed) {
  if (!album || !album->collectId) return;
  auto weak = screen.weakSelf<VZBaseVC>();
  service.getDeleteAlbum(
      {{"collect_id", *album->collectId}},
      [weak, reload](const std::string&, const json&) {
        auto self = weak.lock();
        if (!self) return;
        showSuccessTip(*self, "删除成功");
        if (reload) reload();
      },
      std::move(failed));
}

}  // namespace albumscreens
