/*
 * Keeps a local copy of the tag catalogue in step with the service and hands out the facets read
 * from it. The file and the session's tag_version work as a pair: refresh checks the version and
 * replaces both when needed, and getTagSuccess then parses the file rather than the reply. The
 * model holds the facets last read.
 */
#include "publish/VZTagModel.h"

#include <nlohmann/json.hpp>

#include "kit/core/Log.h"
#include "kit/core/Singleton.h"
#include "kit/stores/FileSystem.h"
#include "lq/Convert.h"
#include "search/VZSearchService.h"
#include "service/VZAnswer.h"
#include "service/VZServices.h"
#include "service/records/VZFlagItem.h"
#include "service/session/GlobalDataModel.h"

using json = nlohmann::json;
using vzanswer::member, vzanswer::memberText;

std::shared_ptr<VZTagModel> VZTagModel::sharedInstance() {
  return kit::Singleton<VZTagModel>::get(&VZTagModel::createModel);
}

void VZTagModel::createModel() {
  vzservices::madeOnce(searchService_);
  gdm_ = GlobalDataModel::sharedInstance();
}

std::string VZTagModel::catalogueFilePath() {
  return VZFlagItem::catalogueFilePath();
}

void VZTagModel::refresh(VZSearchService& service, std::function<void(bool)> done) {
  auto session = GlobalDataModel::sharedInstance();
  // A catalogue that cannot be read counts as none: it is kept aside and asked for whole again.
  const bool stored = parse().has_value();
  // A missing file needs no rescue; one that exists but does not parse is moved out of the way
  // before a new one is written.
  if (!stored && kit::fs::exists(catalogueFilePath())) {
    if (const auto kept = kit::fs::setAside(catalogueFilePath()))
      kit::logWarning("the tag catalogue could not be read; kept as " + *kept + " and fetched again");
  }
  json parameters;
  // With a readable file and tag_version "7" this sends "7"; without one it sends "-1" even if the
  // session still records "7".
  parameters["version"] = stored ? session->tag_version().value_or("-1") : "-1";
  parameters["need_old"] = "0";
  service.checkTagVersion(
      parameters,
      [session, done, stored](const std::string&, const json& response) {
        const auto version = memberText(member(response, "content"), "version");
        // Without a readable file the reply is written even when the versions agree, as the
        // recorded version then describes a catalogue that is not there.
        if (!stored || version != session->tag_version()) {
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
  return VZFlagItem::catalogueFromFile(catalogueFilePath());
}

void VZTagModel::getTagSuccess(std::function<void(const FlagList&)> success, std::function<void()> failure) {
  if (!searchService_) createModel();
  // Held by the callback so that the model is still alive when the reply arrives and flags_ is
  // written.
  auto self = this->self<VZTagModel>();
  refresh(*searchService_, [self, success = std::move(success), failure = std::move(failure)](bool succeeded) {
    auto flags = succeeded ? parse() : std::nullopt;
    // On failure flags_ keeps the facets of the last successful read.
    if (!flags) {
      if (failure) failure();
      return;
    }
    self->flags_ = std::move(*flags);
    if (success) success(self->flags_);
  });
}
