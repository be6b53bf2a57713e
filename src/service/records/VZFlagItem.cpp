/*
 * Reads the stored tag catalogue into a tree of facets, sub-facets and tags. The file is read
 * under a size limit, parsed, checked for a usable "facets" list and only then walked level by
 * level. Bad entries further down are skipped singly, while a list without one usable facet
 * rejects the whole file.
 */
#include "service/records/VZFlagItem.h"

#include <algorithm>
#include <nlohmann/json.hpp>

#include "kit/core/Json.h"

#include "kit/stores/FileSystem.h"
#include "kit/stores/Sandbox.h"
#include "lq/Convert.h"
#include "service/VZAnswer.h"

using json = nlohmann::json;
using vzanswer::member, vzanswer::memberText;

namespace {

// Serves both facet levels, so it reads only what they share; the caller adds the sub-facets or
// the tags.
std::shared_ptr<VZFlagItem> facet(const json& entry) {
  auto item = kit::make<VZFlagItem>();
  item->facet_name = memberText(entry, "facet_name");
  item->facet_id = memberText(entry, "facet_id");
  return item;
}

}  // namespace

std::string VZFlagItem::catalogueFilePath() {
  return kit::fs::join(kit::Sandbox::documents(), "JsonFile.json");
}

std::optional<VZFlagItem::List> VZFlagItem::catalogueFromFile(const std::string& path) {
  std::string file;
  if (kit::fs::readStoredFile(path, kCatalogueBytes, file) != kit::fs::StoredRead::Read) return std::nullopt;
  const json root = kit::parseJsonLimited(file);
  const json& content = member(root, "content");
  const auto base = memberText(content, "icon_base");
  const json& facets = member(content, "facets");
  if (!facets.is_array()) return std::nullopt;
  // An empty list is let through and gives an empty catalogue, not a missing one. It needs its own
  // test because none_of is true for an empty range: [] gives an empty list, [1, "a"] gives
  // nothing, and [1, {}] gives one facet.
  if (!facets.empty() && std::none_of(facets.begin(), facets.end(), [](const json& f) { return f.is_object(); }))
    return std::nullopt;
  List list;
  for (const json& entry : facets) {
    if (!entry.is_object()) continue;
    auto top = facet(entry);
    const json& children = member(entry, "childFacets");
    if (children.is_array()) {
      for (const json& childEntry : children) {
        if (!childEntry.is_object()) continue;
        auto child = facet(childEntry);
        const json& tags = member(childEntry, "tags");
        if (tags.is_array()) {
          for (const json& tagEntry : tags) {
            if (!tagEntry.is_object()) continue;
            auto tag = kit::make<VZfacetItem>();
            tag->tag_id = memberText(tagEntry, "tag_id");
            tag->tag_icon = memberText(tagEntry, "tag_icon");
            tag->tag_name = memberText(tagEntry, "tag_name");
            // The file states the icon base once for the whole catalogue; each tag gets it so that
            // its icon can be resolved without the tree.
            tag->icon_base = base;
            child->tags.push_back(std::move(tag));
          }
        }
        top->childFacets.push_back(std::move(child));
      }
    }
    list.push_back(std::move(top));
  }
  return list;
}
