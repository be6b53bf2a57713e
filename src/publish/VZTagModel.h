#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "kit/core/Make.h"

class GlobalDataModel;
class VZFlagItem;
class VZSearchService;

// The tag catalogue: the service's facets and tags, kept as "JsonFile.json" in the documents
// (the whole reply of the version check) with its version in the session's tag_version.
class VZTagModel : public kit::Object {
 public:
  using FlagList = std::vector<std::shared_ptr<VZFlagItem>>;

  static std::shared_ptr<VZTagModel> sharedInstance();
  virtual void createModel();

  // Asks the service for the catalogue ("version" the stored one, "-1" at first; "need_old" "0")
  // and, on a new version, writes the reply to the file and only then stores the version, so a
  // failed write keeps the old file and version. A file that cannot be read (see parse) is kept
  // aside and the catalogue asked for as at first ("-1") and written whatever its version.
  // `done` gets whether the check succeeded.
  static void refresh(VZSearchService& service, std::function<void(bool succeeded)> done);
  // The facets of the file; none when there is no catalogue to read
  // (VZFlagItem::catalogueFromFile).
  static std::optional<FlagList> parse();
  static std::string catalogueFilePath();

  // The refresh, then the file parsed: success with the facets, or failure (check failed, or
  // the file is unreadable). Exactly one of the two, on the main thread.
  void getTagSuccess(std::function<void(const FlagList& flags)> success, std::function<void()> failure);

  const std::shared_ptr<VZSearchService>& searchService() const { return searchService_; }
  const std::shared_ptr<GlobalDataModel>& gdm() const { return gdm_; }
  const FlagList& flags() const { return flags_; }

 private:
  std::shared_ptr<VZSearchService> searchService_;
  std::shared_ptr<GlobalDataModel> gdm_;
  FlagList flags_;
};
