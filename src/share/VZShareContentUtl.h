#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class VZShareData;

// One picture of a multi-picture share address: its id and size as decimal texts.
class VZShareImageUtl {
 public:
  std::optional<std::string> imageId;
  std::optional<std::string> imageDescription;
  std::optional<std::string> imageWidth;
  std::optional<std::string> imageHeight;
};

// The texts and addresses a share payload becomes for the networks: the content cut to a
// network's limit (or a default text for an empty content), the post page address and the
// picture addresses on the image server. Lengths count UTF-16 units; a cut never splits a
// surrogate pair (it keeps one unit less).
class VZShareContentUtl {
 public:
  using Text = std::optional<std::string>;

  static std::shared_ptr<VZShareContentUtl> shareIntance();

  // The picture of a square size: "onLineImageApi" value, id, "_", size, "_", size.
  static std::string getImageSaveId(const std::string& imageId, const std::string& size);
  // The picture of a width and a height, width first.
  static std::string getImageSaveId(const std::string& imageId, const std::string& width, const std::string& height);
  // The picture without a size; nothing for no id or the empty id.
  static Text getImageURL(const Text& imageId);
  // The addresses of the list's pictures, each followed by "_", its width, "_", its height: all
  // of them joined by `split` when `isMutil`, else the first alone. With `isPath` each picture is
  // the MD5 of its 600-point address instead of its address. Nothing for an empty list.
  static Text getImageURLWithImageId(const std::vector<std::shared_ptr<VZShareImageUtl>>& images, bool isMutil,
                                     const std::string& split, bool isPath);

  // The content, or the long share text, ending in "..." when longer than size − 3.
  static std::string getShareContent(const VZShareData& data, int64_t size);
  // The content, or the browse text, cut to size − 1 when longer than size.
  static std::string getContent(const VZShareData& data, const Text& url, int64_t size);
  // The content, or the like text.
  static std::string getContentWithData(const VZShareData& data);
  // The public web site's root, escaped; nothing without a post id.
  static Text getShareContentURL(const VZShareData& data, int64_t size);
  // The post page ("onLineShare") escaped, without the id; nothing without a post id.
  static Text getQQZoneContentUR(const VZShareData& data);

  static const char* browseText();
  static const char* likeText();
  static std::string longShareText();
};
