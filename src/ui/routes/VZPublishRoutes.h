#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "kit/Forward.h"

struct VZNailRecord;

// The publish screens other areas open (src/publish/VZPublishRoutes.cpp).
namespace VZRoutes {
// Writing a new post of the pictures given (`imageFrom` 0: the library, 1: the camera), for the
// store given when there is one.
std::shared_ptr<kit::ViewController> newPost(int64_t imageFrom,
                                             const std::vector<std::shared_ptr<const kit::Image>>& pictures,
                                             const std::optional<std::string>& storeId,
                                             const std::optional<std::string>& storeName);
// Writing a new post on a topic, the topic's tag filled in (none: no tag).
std::shared_ptr<kit::ViewController> newTopicPost(const std::optional<std::string>& tagName);
// Sharing a beautified try-on picture: the picture as shown, the photo as large as the camera took
// it through the same look and whitening (none: the picture as shown stands in), its blurred
// copy, the background GIF pair, the nails' GIFs and records, and the hand's points and angles.
std::shared_ptr<kit::ViewController> tryOnPost(const std::shared_ptr<const kit::Image>& thumb,
                                               const std::shared_ptr<const kit::Image>& photo,
                                               const std::shared_ptr<const kit::Image>& blurred,
                                               std::vector<std::string> background, std::vector<std::string> gifNails,
                                               std::vector<VZNailRecord> nails, std::vector<kit::Point> points,
                                               std::vector<double> angles);
}  // namespace VZRoutes
