/*
 * Passes the answers of the screens and sheets opened by the publish page on to the page. Each
 * method locks the weak pointer for the length of its call, so the page cannot be destroyed
 * halfway through, and an answer that comes too late is dropped.
 */
#include "publish/VZPostNewReplies.h"

#include "publish/VZPostNewController.h"

void VZPostNewReplies::initWithScreen(const std::shared_ptr<VZPostNewController>& screen) {
  screen_ = screen;
}

void VZPostNewReplies::clickAlbum() {
  if (auto screen = screen_.lock()) screen->clickAlbum();
}

void VZPostNewReplies::clickCamera() {
  if (auto screen = screen_.lock()) screen->clickCamera();
}

void VZPostNewReplies::completeEdit(const std::vector<kit::ImagePtr>& images) {
  if (auto screen = screen_.lock()) screen->completeEdit(images);
}

void VZPostNewReplies::confirmToback(bool confirmed) {
  if (auto screen = screen_.lock()) screen->confirmToback(confirmed);
}

void VZPostNewReplies::onTableViewCellSelected(const std::shared_ptr<VZShopProfileItem>& shop) {
  if (auto screen = screen_.lock()) screen->onTableViewCellSelected(shop);
}

void VZPostNewReplies::clearStoreName() {
  if (auto screen = screen_.lock()) screen->clearStoreName();
}

// The share callbacks must return a value, so a page that has gone gives false, whereas the page's
// own versions return true.
bool VZPostNewReplies::onCancel(int64_t site) {
  auto screen = screen_.lock();
  return screen ? screen->onCancel(site) : false;
}

bool VZPostNewReplies::onPublishFailed(int64_t site, const std::string& errorMessage) {
  auto screen = screen_.lock();
  return screen ? screen->onPublishFailed(site, errorMessage) : false;
}

bool VZPostNewReplies::onPublishFinished(int64_t site) {
  auto screen = screen_.lock();
  return screen ? screen->onPublishFinished(site) : false;
}
