#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "kit/core/Make.h"

// A tag of the tag catalogue; `selected` is where a picker keeps its ticked state.
class VZfacetItem : public kit::Object {
 public:
  std::optional<std::string> tag_id, tag_name, tag_icon, icon_base;
  bool selected = false;
};

// A facet of the tag catalogue: a top-level facet holds sub-facets, a sub-facet holds tags.
class VZFlagItem : public kit::Object {
 public:
  std::optional<std::string> facet_name, facet_id;
  std::vector<std::shared_ptr<VZfacetItem>> tags;
  std::vector<std::shared_ptr<VZFlagItem>> childFacets;
  bool selected = false;

  using List = std::vector<std::shared_ptr<VZFlagItem>>;
  // The tag catalogue file, "JsonFile.json" in the documents folder.
  static std::string catalogueFilePath();
  // The facets of a catalogue file ("content": "icon_base" and "facets", each with its
  // "childFacets" and their "tags"; entries that are no objects are skipped); none when there is
  // no catalogue to read: no file, something that is no file, a file past kCatalogueBytes, no
  // JSON, no list of "facets" in its "content", or a list holding no facet at all.
  static std::optional<List> catalogueFromFile(const std::string& path);
  static constexpr uint64_t kCatalogueBytes = uint64_t{8} * 1024 * 1024;

  // The tags a picker shows for this facet: those of its first sub-facet (none without one).
  const std::vector<std::shared_ptr<VZfacetItem>>& shownTags() const {
    static const std::vector<std::shared_ptr<VZfacetItem>> kNone;
    return childFacets.empty() || !childFacets.front() ? kNone : childFacets.front()->tags;
  }
};
