// The try-on screen's catalogue, read from the local design library.
#include <algorithm>
#include <nlohmann/json.hpp>

#include "kit/stores/UserDefaults.h"
#include "lq/Convert.h"
#include "tryon/camera/VZCameraDesignLists.h"
#include "tryon/camera/VZCameraMainViewController.h"
#include "tryon/designs/VZNailsDataBaseManager.h"

namespace {

// A value that is missing or not an array gives an empty list, and entries that are not texts are
// skipped.
std::vector<std::string> textsUnder(const nlohmann::json& value) {
  std::vector<std::string> texts;
  if (!value.is_array()) return texts;
  for (const auto& v : value)
    if (v.is_string()) texts.push_back(v.get<std::string>());
  return texts;
}

// The "style_id" texts of "localArray" that "localIdArray" does not list.
std::vector<std::string> staleIds(const std::vector<std::string>& kept) {
  std::vector<std::string> ids;
  const nlohmann::json local = kit::UserDefaults::standard().objectForKey("localArray");
  if (!local.is_array()) return ids;
  for (const auto& record : local) {
    if (!record.is_object() || !record.contains("style_id")) continue;
    auto id = lq::convert::textOf(record["style_id"]);
    // With ids "a" and "b" in the records and only "b" kept, the result is "a". If nothing is
    // kept, every id read from the records is stale.
    if (id && std::find(kept.begin(), kept.end(), *id) == kept.end()) ids.push_back(*id);
  }
  return ids;
}

}  // namespace

// Appends to the lists without clearing them, so they must be empty when it starts.
void VZCameraMainViewController::readFile() {
  if (!designLists_) designLists_ = std::make_shared<VZCameraDesignLists>();
  VZCameraDesignLists& lists = *designLists_;
  localIdArray_ = textsUnder(kit::UserDefaults::standard().objectForKey("localIdArray"));
  const std::vector<std::string> stale = staleIds(localIdArray_);

  auto designs = VZNailsDataBaseManager::defaultManager()->getAllNailsWithType(1);
  // The lists then stay as they are, which is why viewDidLoad tests for an empty catalogue.
  if (!designs) return;
  for (const auto& d : *designs) {
    // A design without a serviceID is never treated as stale.
    if (d->serviceID && std::find(stale.begin(), stale.end(), *d->serviceID) != stale.end()) {
      // A stale design leaves every list, so the lists read by the 2D index stay in step.
      deleteStyleArray_.push_back(d);
      continue;
    }
    const std::string thumb = d->fullPathForThumb(), name = d->name.value_or("");
    // These four lists grow together and share one index, so a design without GIF pictures still
    // adds an empty entry.
    if (auto p = d->fullPathFor2D()) {
      lists.NameArray_2d.push_back({thumb, name});
      lists.nailsTextureName_2d.push_back(*p);
      lists.backGdArray_Gif.push_back({d->fullPathForBackground(), d->fullPathForGifBackground()});
      lists.nailsTextureName_gif.push_back(d->fullPathForGIF().value_or(VZCameraDesignLists::Paths{}));
    }
    // The 3D lists have their own index: if only the second of two 2D designs has 3D pictures, it
    // is 1 in the 2D lists and 0 here.
    if (auto p = d->fullPathFor3D()) {
      lists.NameArray_3d.push_back({thumb, name});
      lists.nailsTextureName_3d.push_back(*p);
    }
  }
}
