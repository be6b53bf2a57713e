/*
 * Ties image loads to the views that show them, through one table shared by all views and keyed by
 * view address and button state. Starting a load first cancels the one under the same key, then
 * sets the placeholder, then asks the shared manager. The views are held weakly, so a load does
 * not keep its view alive.
 */
#include "lq/images/WebImageViews.h"

#include <map>
#include <utility>

namespace lq {
namespace {

using Key = std::pair<const kit::View*, long>;  // the view and, for a button, the state

std::map<Key, std::shared_ptr<WebImageOperation>>& loads() {
  static std::map<Key, std::shared_ptr<WebImageOperation>> m;
  return m;
}

void cancel(const Key& key) {
  auto it = loads().find(key);
  if (it == loads().end()) return;
  // The entry leaves the table before cancel() runs, so anything that call sets off finds the key
  // free.
  auto op = std::move(it->second);
  loads().erase(it);
  op->cancel();
}

// Starts a load for a key; `apply` sets an arrived picture on the view while it lives.
void load(const Key& key, const std::string& url, unsigned options, ImageDownloader::Progress progress,
          WebImageManager::Completed completed, std::function<void(kit::ImagePtr)> apply) {
  // The manager may complete inside the call below, before op is even assigned. The shared flag
  // records that, so a finished load is not entered in the table afterwards.
  auto finished = std::make_shared<bool>(false);
  auto op = WebImageManager::sharedManager()->downloadImageWithURL(
      url, options, std::move(progress),
      [key, finished, apply, completed](kit::ImagePtr image, std::optional<kit::Error> error, ImageCacheType type,
                                        bool done, const std::string& u) {
        *finished = true;
        // Removed before the picture is applied and the caller told, so a completion may start
        // another load for the same key without losing its entry here.
        if (auto it = loads().find(key); it != loads().end() && it->second->isCancelled() == false) loads().erase(it);
        if (image) apply(image);
        if (completed) completed(image, error, type, done, u);
      });
  if (!*finished) loads()[key] = op;
}

}  // namespace

void setImageWithURL(const std::shared_ptr<kit::ImageView>& view, const std::string& url,
                     const kit::ImagePtr& placeholder, unsigned options, ImageDownloader::Progress progress,
                     WebImageManager::Completed completed) {
  if (!view) return;
  // Button states convert from unsigned, so -1 stands apart as the key of an image view.
  Key key{view.get(), -1};
  cancel(key);
  view->setImage(placeholder);
  std::weak_ptr<kit::ImageView> weak = view;
  load(key, url, options, std::move(progress), std::move(completed), [weak](kit::ImagePtr image) {
    if (auto v = weak.lock()) v->setImage(image);
  });
}

void setImageWithURL(const std::shared_ptr<kit::Button>& button, const std::string& url, unsigned state,
                     const kit::ImagePtr& placeholder, unsigned options, WebImageManager::Completed completed) {
  if (!button) return;
  Key key{button.get(), static_cast<long>(state)};
  cancel(key);
  button->setImage(placeholder, state);
  std::weak_ptr<kit::Button> weak = button;
  load(key, url, options, nullptr, std::move(completed), [weak, state](kit::ImagePtr image) {
    if (auto b = weak.lock()) b->setImage(image, state);
  });
}

void cancelCurrentImageLoad(const kit::View& view) {
  // Keys are gathered first because cancel() erases from the table, which would invalidate the
  // iterator of a loop over it.
  std::vector<Key> keys;
  for (const auto& [key, op] : loads()) {
    if (key.first == &view) keys.push_back(key);
  }
  for (const auto& key : keys) cancel(key);
}

}  // namespace lq
