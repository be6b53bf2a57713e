#pragma once

#include <memory>
#include <optional>
#include <string>

#include "kit/controls/ImageView.h"
#include "lq/images/WebImageManager.h"

// Remote pictures on image views. A missing URL text does nothing (the view keeps its image);
// the text is used as the URL as it is. Requests carry the application's User-Agent.

// Default options.
void imageWithUrlStr(const std::shared_ptr<kit::ImageView>& view, const std::optional<std::string>& url,
                     const kit::ImagePtr& phImage);
// Retrying failed URLs at low priority, with both callbacks passed on.
void imageWithUrlStr(const std::shared_ptr<kit::ImageView>& view, const std::optional<std::string>& url,
                     const kit::ImagePtr& phImage, lq::ImageDownloader::Progress progressBlock,
                     lq::WebImageManager::Completed completedBlock);
