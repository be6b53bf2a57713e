/*
 * Turns one JSON design dictionary into a VZNailItem and builds full file paths from it. Filling
 * tolerates missing keys by using fallbacks, so a dictionary without usable values still gives a
 * complete item. The path methods all go through fullPath, which reads basePath, sourceType and
 * serviceID at the time of the call; changing those fields later changes the paths.
 */
#include "tryon/designs/VZNailItem.h"

#include <nlohmann/json.hpp>

#include "kit/stores/FileSystem.h"
#include "lq/Convert.h"

namespace {

using json = nlohmann::json;

// Not an object, key absent and JSON null all give nullptr, so callers have one case to handle.
// The pointer leads into the dictionary and must not outlive it.
const json* valueFor(const json& dictionary, const char* key) {
  if (!dictionary.is_object()) return nullptr;
  auto it = dictionary.find(key);
  if (it == dictionary.end() || it->is_null()) return nullptr;
  return &*it;
}

using lq::convert::textOf;

std::string textOr(const json& dictionary, const char* key, const std::string& fallback) {
  if (const json* v = valueFor(dictionary, key))
    if (auto t = textOf(*v)) return *t;
  return fallback;
}

// An entry that textOf cannot turn into text is dropped, not replaced. Five entries with one such
// give four names, and fullPaths then returns nothing for that list.
std::vector<std::string> namesOf(const json& dictionary, const char* key) {
  std::vector<std::string> names;
  if (const json* v = valueFor(dictionary, key); v && v->is_array())
    for (const auto& e : *v)
      if (auto t = textOf(e)) names.push_back(*t);
  return names;
}

}  // namespace

void VZNailItem::initWithDictionary(const json& dictionary, const std::optional<std::string>& base) {
  // These three do not depend on the dictionary. A sourceType of 1 makes fullPath put the
  // serviceID folder into each path.
  tags = "1";
  category = "默认分类";
  sourceType = 1;
  name = textOr(dictionary, "style_name", "debug name");
  const json* type = valueFor(dictionary, "type");
  // A missing type and one that gives no integer both end as 2, a 2D-only design.
  nailType = type ? lq::convert::integerOf(*type).value_or(2) : 2;
  storeID = textOr(dictionary, "store_id", "debug stote_id");
  serviceID = textOr(dictionary, "style_id", "debug service_id");
  pathArray_2D = namesOf(dictionary, "2D_images");
  pathArray_3D = namesOf(dictionary, "3D_images");
  pathArray_GIF = namesOf(dictionary, "GIF_images");
  fileBackground = textOr(dictionary, "background", "");
  fileGifBackground = textOr(dictionary, "GifBackground", "");
  thumb = textOr(dictionary, "thumb", "");
  basePath = base.value_or("");
  ID = 0;
  isNew = false;
}

std::shared_ptr<VZNailItem> VZNailItem::vzNailItemWithDictionary(const json& dictionary,
                                                                 const std::optional<std::string>& basePath) {
  auto item = std::make_shared<VZNailItem>();
  item->initWithDictionary(dictionary, basePath);
  return item;
}

std::shared_ptr<VZNailItem> VZNailItem::vzNailItemWithDictionary(const json& dictionary) {
  return vzNailItemWithDictionary(dictionary, std::nullopt);
}

std::string VZNailItem::fullPath(const std::optional<std::string>& fileName) const {
  std::string path = basePath.value_or("");
  // With base "/N", serviceID "12" and file "a.png" the result is "/N/12/a.png"; with sourceType 0
  // it is "/N/a.png". Null parts enter the join as empty text.
  if (sourceType == 1) path = kit::fs::join(path, serviceID.value_or(""));
  return kit::fs::join(path, fileName.value_or(""));
}

std::string VZNailItem::fullPathForThumb() const {
  return fullPath(thumb);
}
std::string VZNailItem::fullPathForBackground() const {
  return fullPath(fileBackground);
}
std::string VZNailItem::fullPathForGifBackground() const {
  return fullPath(fileGifBackground);
}

namespace {
VZNailItem::Names fullPaths(const VZNailItem& item, const VZNailItem::Names& names) {
  if (!names || names->size() != 5) return std::nullopt;
  std::vector<std::string> paths;
  for (const auto& n : *names) paths.push_back(item.fullPath(n));
  return paths;
}
}  // namespace

VZNailItem::Names VZNailItem::fullPathFor2D() const {
  return fullPaths(*this, pathArray_2D);
}
VZNailItem::Names VZNailItem::fullPathFor3D() const {
  return fullPaths(*this, pathArray_3D);
}
VZNailItem::Names VZNailItem::fullPathForGIF() const {
  return fullPaths(*this, pathArray_GIF);
}
