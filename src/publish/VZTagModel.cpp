#include "publish/VZTagModel.h"

#include <nlohmann/json.hpp>

#include "kit/core/Singleton.h"
#include "kit/stores/FileSystem.h"
#include "kit/stores/Sandbox.h"
#include "lq/Convert.h"
#include "search/VZSearchService.h"
#include "service/GlobalDataModel.h"
#include "service/VZFlagItem.h"

using json = nlohmann::json;

namespace {

const json& member(const json& object, const char* key) {
  static const json kNull;
  return object.is_object() && object.contains(key) ? object[key] : kNull;
}

std::optional<std::string> text(const json& object, const char* key) {
  return lq::convert::textOf(member(object, key));
}

std::shared_ptr<VZFlagItem> facet(const json& entry) {
  auto item = kit::make<VZFlagItem>();
  item->facet_name = text(entry, "facet_name");
  item->facet_id = text(entry, "facet_id");
  return item;
}

}  // namespace

std::shared_ptr<VZTagModel> VZTagModel::sharedInstance() {
  return kit::Singleton<VZTagModel>::get([] {
    auto model = kit::make<VZTagModel>();
    model->createModel();
    return model;
  });
}

void VZTagModel::createModel() {
  if (!searchService_) {
    searchService_ = kit::make<VZSearchService>();
    searchService_->init();
  }
  gdm_ = GlobalDataModel::sharedInstance();
}

std::string VZTagModel::catalogueFilePath() {
  return kit::fs::join(kit::Sandbox::documents(), "JsonFile.json");
}

void VZTagModel::refresh(VZSearchService& service, std::function<void(bool)> done) {
  auto session = GlobalDataModel::sharedInstance();
  json parameters;
  parameters["version"] = session->tag_version().value_or("-1");
  parameters["need_old"] = "0";
  service.checkTagVersion(
      parameters,
      [session, done](const std::string&, const json& response) {
        const auto version = text(member(response, "content"), "version");
        if (version != session->tag_version()) {
          // The file first; the version is only recorded once the file holds that catalogue.
          if (kit::fs::writeFileAtomic(catalogueFilePath(), response.dump())) {
            session->setTag_version(version);
            session->archive();
          }
        }
        if (done) done(true);
      },
      [done](const std::optional<kit::Error>&, const json&) {
        if (done) done(false);
      });
}

std::optional<VZTagModel::FlagList> VZTagModel::parse() {
  const auto file = kit::fs::readFile(catalogueFilePath());
  if (!file) return std::nullopt;
  FlagList list;
  const json root = json::parse(*file, nullptr, false);
  const json& content = member(root, "content");
  const auto base = text(content, "icon_base");
  const json& facets = member(content, "facets");
  if (!facets.is_array()) return list;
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
            tag->tag_id = text(tagEntry, "tag_id");
            tag->tag_icon = text(tagEntry, "tag_icon");
            tag->tag_name = text(tagEntry, "tag_name");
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

void VZTagModel::getTagSuccess(std::function<void(const FlagList&)> success, std::function<void()> failure) {
  if (!searchService_) createModel();
  auto self = this->self<VZTagModel>();
  refresh(*searchService_, [self, success = std::move(success), failure = std::move(failure)](bool succeeded) {
    auto flags = succeeded ? parse() : std::nullopt;
    if (!flags) {
      if (failure) failure();
      return;
    }
    self->flags_ = std::move(*flags);
    if (success) success(self->flags_);
  });
}
