#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "kit/Forward.h"

class VZImageItem;

// The share payload: what a screen hands to one of the social model's share operations. A plain
// record; every field is absent until the screen sets it, and the share operations decide what
// each network receives.
class VZShareData {
 public:
  using Text = std::optional<std::string>;

  Text postId;                         // the shared post or tutorial, appended to the share page address
  Text content;                        // the body text of the share
  Text userName;                       // the author's or the sharing user's name (a signature or a title)
  Text imageId;                        // the shared picture on the image server
  std::optional<int64_t> imageWidth;   // of that picture, in pixels
  std::optional<int64_t> imageHeight;  // of that picture, in pixels
  Text postTitle;                      // the share's title
  std::vector<std::shared_ptr<const kit::Image>> contentImage;  // the post's pictures
  std::shared_ptr<const kit::Image> shareImage;                 // the picture as shown: the source of thumbnails
  std::shared_ptr<VZImageItem> imageItem;                       // the image record of the shared picture
  Text shareUrlString;                                          // a complete share address made by the screen
};
