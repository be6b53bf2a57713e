#pragma once

#include <optional>
#include <string>

namespace kit {

// The application's resources: resources/ beside the installed program
// (<prefix>/share/lacquer/resources), $LACQUER_RESOURCES, or the source tree's.
class Bundle {
 public:
  static Bundle& main();

  std::string resourcePath() const;
  // A resource by name and type ("api_ver", "json"), found anywhere below the resources.
  std::optional<std::string> pathForResource(const std::string& name, const std::string& type = "") const;
  std::optional<std::string> readResource(const std::string& name, const std::string& type = "") const;

  struct ImageFile {
    std::string path;
    double scale = 1;
  };
  // An image by name with the "@2x"/"@3x" rule: the screen's scale first, then the others from
  // the largest down, then the plain name; ".png" unless the name has its own extension.
  std::optional<ImageFile> imageFile(const std::string& name) const;
  // The scale a picture file's name carries: 2 for ".../pay_suc@2x.png", 3 for "@3x", else 1.
  static double scaleInFileName(const std::string& path);

  // Localized text for a key; a missing key shows the key.
  std::string localizedString(const std::string& key, const std::string& table = "Localizable") const;

  std::string shortVersion() const;  // CFBundleShortVersionString
  std::string buildVersion() const;  // CFBundleVersion
  std::string identifier() const;    // CFBundleIdentifier
  std::string displayName() const;   // CFBundleDisplayName
  std::string infoString(const std::string& key) const;

  static void setResourcePathForTests(const std::string& path);
  // Replaces one value of the information dictionary (nothing: the file's value again).
  static void setInfoStringForTests(const std::string& key, const std::optional<std::string>& value);
  // Replaces a value of the information dictionary for its own lifetime.
  class ScopedInfoString {
   public:
    ScopedInfoString(std::string key, const std::string& value);
    ~ScopedInfoString();
    ScopedInfoString(const ScopedInfoString&) = delete;
    ScopedInfoString& operator=(const ScopedInfoString&) = delete;

   private:
    std::string key_;
  };

 private:
  Bundle() = default;
};

}  // namespace kit
