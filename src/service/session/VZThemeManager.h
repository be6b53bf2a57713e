#pragma once

#include <functional>
#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <optional>
#include <string>
#include <vector>

#include "kit/core/Error.h"
#include "kit/core/Make.h"
#include "kit/graphics/Image.h"
#include "lq/Forward.h"
#include "lq/HTTPRequest.h"

// Image ids of a server theme, in entry or tab order; nothing until the Home tab stores one.
using VZThemeIds = std::optional<std::vector<std::string>>;

// The server-given theme of the shell: image ids for the tab bar's icons and background and the
// Home tab's entry icons and their background, set by the Home tab from the home-page style.
// It can also fetch a theme package (a zip archive) into the Library folder and read the
// package's period and images from there ("ios_configFile/...").
class VZThemeManager : public kit::Object {
 public:
  using Success = std::function<void(const lq::HTTPResponse& response)>;
  using Failure = std::function<void(const kit::Error& error)>;

  // Failures of a package that arrived: the body is not a zip archive, or it could not be
  // unpacked safely and whole.
  static constexpr const char* kErrorDomain = "VZThemeManagerErrorDomain";
  static constexpr int64_t kErrorNotAnArchive = 1;
  static constexpr int64_t kErrorUnpackFailed = 2;

  VZThemeManager();
  ~VZThemeManager() override;

  static std::shared_ptr<VZThemeManager> shareInstance();

  const VZThemeIds& index_action_array() const { return index_action_array_; }
  void setIndex_action_array(VZThemeIds ids) { index_action_array_ = std::move(ids); }
  const VZThemeIds& tab_nor_array() const { return tab_nor_array_; }
  void setTab_nor_array(VZThemeIds ids) { tab_nor_array_ = std::move(ids); }
  const VZThemeIds& tab_hit_array() const { return tab_hit_array_; }
  void setTab_hit_array(VZThemeIds ids) { tab_hit_array_ = std::move(ids); }
  const VZThemeIds& index_action_bg() const { return index_action_bg_; }
  void setIndex_action_bg(VZThemeIds ids) { index_action_bg_ = std::move(ids); }
  const VZThemeIds& tab_bg() const { return tab_bg_; }
  void setTab_bg(VZThemeIds ids) { tab_bg_ = std::move(ids); }

  // The ids of a JSON list as texts (numbers printed); nothing for a value that is not a list.
  static VZThemeIds idsFromJSON(const nlohmann::json& value);

  // Empties the five lists; a list that is nothing stays so.
  void clearDress();

  // The Library folder of the sandbox.
  static std::string themePath();
  // The package's period texts, read anew from config.json on every call (nothing when the
  // file or the key is missing or not a text).
  std::optional<std::string> start_time();
  std::optional<std::string> end_time();
  void setStart_time(std::optional<std::string> t) { start_time_ = std::move(t); }
  void setEnd_time(std::optional<std::string> t) { end_time_ = std::move(t); }
  // Whether now lies strictly inside the package's period.
  bool showConfig();

  // The package's images by file name, or nothing.
  kit::ImagePtr getTabbarImage(const std::string& name) const;
  kit::ImagePtr getActionImage(const std::string& name) const;

  // Downloads a theme package (GET of the address with the parameters) into
  // Library/zipfile.zip and unpacks it into the Library folder. Success after the package is
  // unpacked; failure for a failed request, a body that is not a zip archive, or an archive
  // with an unsafe or damaged entry (nothing is written outside the Library folder). The saved
  // path is accepted and not used: the package always lands in the Library folder.
  void downloadFileWithOption(const nlohmann::json& parameters, const std::string& address,
                              const std::string& savedPath, Success success, Failure failure);

  // Unpacks a downloaded package file (its "ios_configFile/" folder only) into the Library folder:
  // the step after the download, reachable on its own for the tests and the fuzz target.
  void unpackPackage(const std::string& archive, const lq::HTTPResponse& response, const Success& success,
                     const Failure& failure);

 private:
  std::optional<std::string> readConfigValue(const char* key);

  std::unique_ptr<lq::HTTPClient> client_;

  VZThemeIds index_action_array_, tab_nor_array_, tab_hit_array_, index_action_bg_, tab_bg_;
  std::optional<std::string> start_time_, end_time_;
};
