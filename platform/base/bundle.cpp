#include "platform/base/bundle.h"

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <vector>

#include "platform/base/bundle_info.h"
#include "platform/base/sandbox.h"
#include "platform/base/value.h"

namespace base {
namespace {

namespace fs = std::filesystem;

std::mutex g_mainMutex;
// Every main bundle handed out stays alive: callers may hold the reference across setMainPath.
// The last one is the main bundle.
std::vector<std::unique_ptr<Bundle>> g_mainBundles;

// The folder the process was started with. Read when the main bundle is first chosen rather than
// at every look-up: signed requests ask for the bundle's version on every call.
std::string launchPath() {
  const char* env = std::getenv(Bundle::kEnvironmentVariable);
  return env && *env ? env : bundle_info::kResourcesPath;
}

// Called with g_mainMutex held.
void useMainPath(std::string path) {
  if (g_mainBundles.empty() || g_mainBundles.back()->bundlePath() != path) {
    g_mainBundles.push_back(std::make_unique<Bundle>(std::move(path)));
  }
}

// The info table in force: the build's, with the entries set for the current sandbox.
struct InfoTable {
  std::mutex mutex;
  bool built = false;
  unsigned generation = 0;  // the sandbox the values belong to
  Json values;
};

InfoTable& infoTable() {
  static auto* table = new InfoTable();
  return *table;
}

Json buildInfo() {
  return {{Bundle::kShortVersionKey, bundle_info::kShortVersion},
          {Bundle::kVersionKey, bundle_info::kBuildVersion},
          {Bundle::kIdentifierKey, bundle_info::kIdentifier},
          {Bundle::kDisplayNameKey, bundle_info::kDisplayName}};
}

// Called with the table's mutex held. The values are built once per sandbox (every signed request
// reads them), and values set for a sandbox go with it.
const Json& currentInfo(InfoTable& table) {
  if (!table.built || table.generation != Sandbox::generation()) {
    table.values = buildInfo();
    table.generation = Sandbox::generation();
    table.built = true;
  }
  return table.values;
}

std::string infoText(const char* key) {
  auto& table = infoTable();
  std::lock_guard lock(table.mutex);
  const Json& info = currentInfo(table);
  auto found = info.find(key);
  return found != info.end() && found->is_string() ? found->get<std::string>() : std::string();
}

bool isImageExtension(std::string_view extension) {
  return extension == "png" || extension == "jpg" || extension == "jpeg" || extension == "gif";
}

}  // namespace

Bundle& Bundle::mainBundle() {
  std::lock_guard lock(g_mainMutex);
  if (g_mainBundles.empty()) useMainPath(launchPath());
  return *g_mainBundles.back();
}

void Bundle::setMainPath(std::string path) {
  std::lock_guard lock(g_mainMutex);
  useMainPath(path.empty() ? launchPath() : std::move(path));
}

Bundle::Bundle(std::string path) : path_(std::move(path)) {}

const std::map<std::string, std::string, std::less<>>& Bundle::resources() const {
  std::call_once(indexed_, [this] {
    std::map<std::string, std::size_t, std::less<>> depths;
    std::error_code ec;
    for (fs::recursive_directory_iterator
             it(path_, fs::directory_options::follow_directory_symlink, ec),
         end;
         !ec && it != end; it.increment(ec)) {
      std::error_code statError;
      if (!it->is_regular_file(statError)) continue;
      std::string name = it->path().filename().string();
      if (name.empty() || name[0] == '.') continue;
      std::string path = it->path().string();
      std::size_t depth = static_cast<std::size_t>(it.depth());
      auto found = depths.find(name);
      // The shallowest copy wins, then the first by path, so the choice does not depend on the
      // order the file system lists entries in.
      if (found == depths.end() || depth < found->second ||
          (depth == found->second && path < resources_[name])) {
        depths[name] = depth;
        resources_[name] = path;
      }
    }
  });
  return resources_;
}

std::optional<std::string> Bundle::pathForResource(std::string_view name,
                                                   std::string_view type) const {
  if (!type.empty() && type.front() == '.') type.remove_prefix(1);
  std::string file(name);
  if (!type.empty()) file += "." + std::string(type);
  if (file.empty()) return std::nullopt;
  if (file.find('/') != std::string::npos) {
    // A path inside the bundle; never one that climbs out of it.
    fs::path relative = fs::path(file).lexically_normal();
    if (relative.is_absolute() || (!relative.empty() && *relative.begin() == ".."))
      return std::nullopt;
    std::string path = (fs::path(path_) / relative).string();
    std::error_code ec;
    return fs::is_regular_file(path, ec) ? std::optional(path) : std::nullopt;
  }
  const auto& index = resources();
  auto found = index.find(file);
  if (found == index.end()) return std::nullopt;
  return found->second;
}

std::optional<Bundle::ImageResource> Bundle::imageResource(std::string_view name,
                                                           int screenScale) const {
  std::string base(name);
  std::string extension = "png";
  if (auto dot = base.rfind('.');
      dot != std::string::npos && isImageExtension(base.substr(dot + 1))) {
    extension = base.substr(dot + 1);
    base.resize(dot);
  }
  if (base.size() > 3 && base[base.size() - 3] == '@' && base.back() == 'x' &&
      base[base.size() - 2] >= '1' && base[base.size() - 2] <= '9') {
    if (auto path = pathForResource(base, extension))
      return ImageResource{*path, double(base[base.size() - 2] - '0')};
    return std::nullopt;
  }
  auto scaled = [&](int scale) -> std::optional<ImageResource> {
    std::string file = scale == 1 ? base : base + "@" + std::to_string(scale) + "x";
    if (auto path = pathForResource(file, extension)) return ImageResource{*path, double(scale)};
    return std::nullopt;
  };
  // The screen's own scale first, then lower ones, then (as the phone does for a missing 1x
  // image) higher ones.
  for (int scale = std::max(screenScale, 1); scale >= 1; --scale) {
    if (auto image = scaled(scale)) return image;
  }
  for (int scale = std::max(screenScale, 1) + 1; scale <= 3; ++scale) {
    if (auto image = scaled(scale)) return image;
  }
  return std::nullopt;
}

const Json& Bundle::infoDictionary() const {
  auto& table = infoTable();
  std::lock_guard lock(table.mutex);
  return currentInfo(table);
}

void Bundle::setInfoValuesForCurrentSandbox(const Json& values) {
  if (!values.is_object()) return;
  auto& table = infoTable();
  std::lock_guard lock(table.mutex);
  Json info = currentInfo(table);
  info.update(values);
  table.values = std::move(info);
}

std::string Bundle::shortVersion() const { return infoText(kShortVersionKey); }
std::string Bundle::buildVersion() const { return infoText(kVersionKey); }
std::string Bundle::bundleIdentifier() const { return infoText(kIdentifierKey); }
std::string Bundle::displayName() const { return infoText(kDisplayNameKey); }

}  // namespace base
