#include "platform/device/standin/media_stand_ins.h"

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <nlohmann/json.hpp>

#include "platform/base/dispatch_queue.h"
#include "platform/base/run_loop.h"
#include "platform/device/resources.h"

namespace device {
namespace fs = std::filesystem;
namespace {

bool isImageFile(const fs::path& path) {
  std::string extension = path.extension().string();
  std::transform(extension.begin(), extension.end(), extension.begin(), ::tolower);
  return extension == ".jpg" || extension == ".jpeg" || extension == ".png" || extension == ".gif";
}

// Image files of a folder sorted by name.
std::vector<fs::path> imageFiles(const std::string& folder) {
  std::vector<fs::path> files;
  std::error_code error;
  for (const auto& entry : fs::directory_iterator(folder, error)) {
    if (entry.is_regular_file() && isImageFile(entry.path())) files.push_back(entry.path());
  }
  std::sort(files.begin(), files.end());
  return files;
}

std::optional<ImageData> readFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return std::nullopt;
  return ImageData(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

const char* extensionFor(const ImageData& image) {
  if (image.size() >= 8 && image[0] == 0x89 && image[1] == 'P' && image[2] == 'N' &&
      image[3] == 'G')
    return ".png";
  if (image.size() >= 4 && image[0] == 'G' && image[1] == 'I' && image[2] == 'F') return ".gif";
  return ".jpg";
}

PhotoAsset assetOf(const fs::path& path) {
  PhotoAsset asset;
  asset.identifier = path.filename().string();
  asset.path = path.string();
  std::error_code error;
  auto written = fs::last_write_time(path, error);
  if (!error) {
    auto system = std::chrono::file_clock::to_sys(written);
    asset.creationDate = std::chrono::duration<double>(system.time_since_epoch()).count();
  }
  return asset;
}

std::string albumsPath() { return PhotoLibraryStandIn::folder() + "/albums.json"; }

nlohmann::json readAlbums() {
  std::ifstream in(albumsPath());
  auto albums = nlohmann::json::parse(in, nullptr, /*allow_exceptions=*/false);
  return albums.is_object() ? albums : nlohmann::json::object();
}

// Writes beside and renames, so a failed write keeps the old album list.
bool writeAlbums(const nlohmann::json& albums) {
  std::string temporary = albumsPath() + ".tmp";
  {
    std::ofstream out(temporary);
    if (!(out << albums.dump(2))) return false;
  }
  std::error_code error;
  fs::rename(temporary, albumsPath(), error);
  return !error;
}

base::Error deniedError() {
  return base::Error(kAssetsLibraryErrorDomain, kAssetsLibraryAccessUserDeniedError,
                     "用户拒绝访问相册");
}

MediaAuthorization answer(MediaAuthorization& status, bool userAllows) {
  if (status == MediaAuthorization::NotDetermined) {
    status = userAllows ? MediaAuthorization::Authorized : MediaAuthorization::Denied;
  }
  return status;
}

}  // namespace

std::shared_ptr<base::DispatchQueue> mediaPermissionQueue() {
  static const auto queue = base::DispatchQueue::createSerial("media.permissions");
  return queue;
}

// ---- Photo library ----

PhotoLibraryStandIn::PhotoLibraryStandIn() = default;

PhotoLibraryStandIn::~PhotoLibraryStandIn() { *alive_ = false; }

std::string PhotoLibraryStandIn::folder() {
  std::string path = deviceDataDirectory() + "/Photos";
  std::error_code ignored;
  fs::create_directories(path, ignored);
  return path;
}

MediaAuthorization PhotoLibraryStandIn::authorizationStatus() const { return status_; }

void PhotoLibraryStandIn::requestAuthorization(
    std::function<void(MediaAuthorization status)> completion) {
  MediaAuthorization status = answer(status_, userAllows_);
  mediaPermissionQueue()->async([completion = std::move(completion), status] {
    if (completion) completion(status);
  });
}

void PhotoLibraryStandIn::saveImage(const ImageData& image, const std::string& album,
                                    SaveCompletion completion) {
  ++saves_;
  std::optional<base::Error> error;
  if (answer(status_, userAllows_) != MediaAuthorization::Authorized) {
    error = deniedError();
  } else if (writeFails_) {
    error = base::Error(kAssetsLibraryErrorDomain, kAssetsLibraryWriteFailedError, "写入失败");
  } else {
    int next = 1;
    for (const auto& file : imageFiles(folder())) {
      std::string name = file.stem().string();
      if (name.rfind("IMG_", 0) == 0) next = std::max(next, std::atoi(name.c_str() + 4) + 1);
    }
    char name[32];
    std::snprintf(name, sizeof name, "IMG_%04d%s", next, extensionFor(image));
    std::ofstream out(folder() + "/" + name, std::ios::binary);
    out.write(reinterpret_cast<const char*>(image.data()),
              static_cast<std::streamsize>(image.size()));
    nlohmann::json albums = readAlbums();
    if (!albums.contains(album) || !albums[album].is_array())
      albums[album] = nlohmann::json::array();
    albums[album].push_back(name);
    if (!out || !writeAlbums(albums)) {
      error = base::Error(kAssetsLibraryErrorDomain, kAssetsLibraryWriteFailedError, "写入失败");
    }
  }
  base::RunLoop::main().post([alive = alive_, completion = std::move(completion), error] {
    if (*alive && completion) completion(error);
  });
}

std::vector<PhotoAsset> PhotoLibraryStandIn::assets() const {
  if (status_ != MediaAuthorization::Authorized) return {};
  std::vector<PhotoAsset> result;
  auto files = imageFiles(folder());
  for (auto it = files.rbegin(); it != files.rend(); ++it) result.push_back(assetOf(*it));
  return result;
}

std::vector<std::string> PhotoLibraryStandIn::albumNames() const {
  if (status_ != MediaAuthorization::Authorized) return {};
  std::vector<std::string> names;
  nlohmann::json albums = readAlbums();
  for (const auto& [name, files] : albums.items()) names.push_back(name);
  return names;
}

std::vector<PhotoAsset> PhotoLibraryStandIn::assetsInAlbum(const std::string& album) const {
  std::vector<PhotoAsset> result;
  auto albums = readAlbums();
  if (status_ != MediaAuthorization::Authorized || !albums.contains(album) ||
      !albums[album].is_array())
    return result;
  std::vector<std::string> names;
  for (const auto& name : albums[album]) {
    if (name.is_string() && fs::exists(folder() + "/" + name.get<std::string>()))
      names.push_back(name);
  }
  std::sort(names.rbegin(), names.rend());
  for (const auto& name : names) result.push_back(assetOf(folder() + "/" + name));
  return result;
}

std::optional<ImageData> PhotoLibraryStandIn::imageData(const PhotoAsset& asset) const {
  if (status_ != MediaAuthorization::Authorized) return std::nullopt;
  return readFile(asset.path);
}

void PhotoLibraryStandIn::setAuthorizationStatus(MediaAuthorization status) { status_ = status; }

void PhotoLibraryStandIn::setUserAllowsAccess(bool allows) { userAllows_ = allows; }

void PhotoLibraryStandIn::setWriteFails(bool fails) { writeFails_ = fails; }

// ---- Camera ----

bool CameraStandIn::isAvailable() const { return available_; }

bool CameraStandIn::isFlashAvailable(CameraDevice device) const {
  return available_ && device == CameraDevice::Rear;
}

MediaAuthorization CameraStandIn::authorizationStatus() const { return status_; }

void CameraStandIn::requestAccess(std::function<void(bool granted)> completion) {
  bool granted = answer(status_, userAllows_) == MediaAuthorization::Authorized;
  mediaPermissionQueue()->async([completion = std::move(completion), granted] {
    if (completion) completion(granted);
  });
}

std::optional<ImageData> CameraStandIn::takePicture() {
  if (!available_ || status_ == MediaAuthorization::Denied ||
      status_ == MediaAuthorization::Restricted) {
    return std::nullopt;
  }
  std::string path;
  if (!queued_.empty()) {
    path = queued_.front();
    queued_.pop_front();
  } else {
    auto samples =
        imageFiles(sampleFolder_.empty() ? resourcesDirectory() + "/camera" : sampleFolder_);
    if (samples.empty()) return std::nullopt;
    path = samples[nextSample_++ % samples.size()].string();
  }
  auto image = readFile(path);
  if (image) taken_.push_back(path);
  return image;
}

void CameraStandIn::setAvailable(bool available) { available_ = available; }

void CameraStandIn::setAuthorizationStatus(MediaAuthorization status) { status_ = status; }

void CameraStandIn::setUserAllowsAccess(bool allows) { userAllows_ = allows; }

void CameraStandIn::setSampleFolder(std::string folder) {
  sampleFolder_ = std::move(folder);
  nextSample_ = 0;
}

void CameraStandIn::queuePicture(std::string path) { queued_.push_back(std::move(path)); }

// ---- Audio session ----

RecordPermission AudioSessionStandIn::recordPermission() const { return permission_; }

void AudioSessionStandIn::requestRecordPermission(std::function<void(bool granted)> completion) {
  if (permission_ == RecordPermission::Undetermined) {
    permission_ = userAllows_ ? RecordPermission::Granted : RecordPermission::Denied;
  }
  bool granted = permission_ == RecordPermission::Granted;
  mediaPermissionQueue()->async([completion = std::move(completion), granted] {
    if (completion) completion(granted);
  });
}

void AudioSessionStandIn::setRecordPermission(RecordPermission permission) {
  permission_ = permission;
}

void AudioSessionStandIn::setUserAllowsRecording(bool allows) { userAllows_ = allows; }

}  // namespace device
