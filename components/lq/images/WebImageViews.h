#pragma once

#include <memory>
#include <string>

#include "kit/controls/Button.h"
#include "kit/controls/ImageView.h"
#include "lq/images/WebImageManager.h"

namespace lq {

// Loading a URL's picture into an image view or a button through the shared manager: the
// placeholder shows at once, the picture replaces it on the main loop when it arrives. A new load
// into the same view (and state) cancels the one before; a view that is gone gets nothing.

void setImageWithURL(const std::shared_ptr<kit::ImageView>& view, const std::string& url,
                     const kit::ImagePtr& placeholder, unsigned options = 0,
                     ImageDownloader::Progress progress = nullptr, WebImageManager::Completed completed = nullptr);

void setImageWithURL(const std::shared_ptr<kit::Button>& button, const std::string& url, unsigned state,
                     const kit::ImagePtr& placeholder, unsigned options = 0,
                     WebImageManager::Completed completed = nullptr);

// Stops the view's current load (every state's, for a button).
void cancelCurrentImageLoad(const kit::View& view);

}  // namespace lq
