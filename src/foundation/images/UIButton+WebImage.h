#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "kit/controls/Button.h"
#include "lq/images/WebImageManager.h"

// Remote pictures on buttons. A missing URL text does nothing.

// The normal state's image, default options.
void imageWithUrlStr(const std::shared_ptr<kit::Button>& button, const std::optional<std::string>& url,
                     const kit::ImagePtr& phImage);
// The state's image, retrying failed URLs at low priority.
void imageWithUrlStr(const std::shared_ptr<kit::Button>& button, const std::optional<std::string>& url,
                     const kit::ImagePtr& phImage, uint64_t state, lq::WebImageManager::Completed completedBlock);
