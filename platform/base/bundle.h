#pragma once
// The application bundle: the resources shipped with the application (the repository's
// resources/ folder unless chosen otherwise) and the info table the build generates from the
// project version (short version, build version, bundle identifier, display name).

#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>

#include "platform/base/json_fwd.h"

namespace base {

class Bundle {
 public:
  static constexpr const char* kEnvironmentVariable = "QV_BUNDLE";
  static constexpr const char* kShortVersionKey = "CFBundleShortVersionString";
  static constexpr const char* kVersionKey = "CFBundleVersion";
  static constexpr const char* kIdentifierKey = "CFBundleIdentifier";
  static constexpr const char* kDisplayNameKey = "CFBundleDisplayName";

  // The application's bundle: the folder given to setMainPath, else $QV_BUNDLE as it was when the
  // bundle was first asked for (or setMainPath was given ""), else the resources folder the build
  // knows.
  static Bundle& mainBundle();
  // Chooses the main bundle's folder (the simulator's option; tests); "" goes back to the launch
  // folder.
  static void setMainPath(std::string path);

  explicit Bundle(std::string path);

  const std::string& bundlePath() const { return path_; }

  // The resource "name.type" (or "name" when `type` is empty) anywhere in the bundle; resource
  // folders are flat as on the phone, so a file in a subfolder is found by its name alone, one at
  // the top winning over one below. Nothing when there is none.
  std::optional<std::string> pathForResource(std::string_view name, std::string_view type) const;

  struct ImageResource {
    std::string path;
    double scale = 1;
  };
  // The image the phone would load for `name` on a screen of `screenScale`: "name@2x.png" (from
  // the screen's scale down), then "name.png"; a name with an extension (".jpg") keeps it, and a
  // name ending in "@2x" is looked up as it stands ("logo-568h@2x" → "logo-568h@2x.png").
  std::optional<ImageResource> imageResource(std::string_view name, int screenScale = 2) const;

  // The info table as a dictionary (the CFBundle… keys) and its entries.
  const Json& infoDictionary() const;
  // Replaces entries of the info table (any bundle's) until another sandbox opens, which starts
  // again from the build's table: tests run the application as another version this way.
  static void setInfoValuesForCurrentSandbox(const Json& values);
  std::string shortVersion() const;
  std::string buildVersion() const;
  std::string bundleIdentifier() const;
  std::string displayName() const;

 private:
  const std::map<std::string, std::string, std::less<>>& resources() const;

  std::string path_;
  mutable std::once_flag indexed_;
  mutable std::map<std::string, std::string, std::less<>> resources_;  // file name → path
};

}  // namespace base
