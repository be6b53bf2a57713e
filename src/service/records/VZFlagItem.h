#pragma once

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
  // "childFacets" and their "tags"); none when the file cannot be read, an empty list when it
  // holds no usable "content" or "facets".
  static std::optional<List> catalogueFromFile(const std::string& path);

  // The tags a picker shows for this facet: those of its first sub-facet (none without one).
  const std::vector<std::shared_ptr<VZfacetItem>>& shownTags() const {
    static const std::vector<std::shared_ptr<VZfacetItem>> kNone;
    return childFacets.empty() || !childFacets.front() ? kNone : childFacets.front()->tags;
  }
};
