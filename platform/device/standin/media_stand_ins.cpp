/*
 * Keeps photos as plain files in one folder with a JSON album list beside them, hands out picture
 * files as camera shots, and maps the microphone's permission. Requests for access are answered on
 * one shared serial queue, while a save completes directly where the permission answer arrives.
 * Saved and added photos get rising IMG_ numbers, so going backwards through the sorted names
 * gives the newest first. The camera's live picture and its next taken picture share one choice of
 * file and one cache of shots, and only a successful taking moves on to the next file.
 */
#include "platform/device/standin/media_stand_ins.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <nlohmann/json.hpp>

#include "platform/base/clock.h"
#include "platform/base/dispatch_queue.h"
#include "platform/base/files.h"
#include "platform/base/run_loop.h"
#include "platform/device/resources.h"
#include "platform/device/services.h"
#include "platform/device/standin/permissions_stand_in.h"
#include "platform/device/standin/stand_ins.h"
#include "platform/ui/graphics_context.h"
#include "platform/ui/image.h"
#include "platform/ui/image_operations.h"

namespace device {
namespace fs = std::filesystem;
namespace {

// Lets "IMG_0001.JPG" match ".jpg". A file named just ".png" has no extension for std::filesystem,
// so it counts as neither image nor video.
std::string lowerExtension(const fs::path& path) {
  std::string extension = path.extension().string();
  std::transform(extension.begin(), extension.end(), extension.begin(), ::tolower);
  return extension;
}

bool isImageFile(const fs::path& path) {
  const std::string extension = lowerExtension(path);
  return extension == ".jpg" || extension == ".jpeg" || extension == ".png" || extension == ".gif";
}

bool isVideoFile(const fs::path& path) {
  const std::string extension = lowerExtension(path);
  return extension == ".mov" || extension == ".mp4";
}

// Image files of a folder sorted by name (and videos with `withVideos`).
std::vector<fs::path> imageFiles(const std::string& folder, bool withVideos = false) {
  std::vector<fs::path> files;
  // With an error code, a folder that is missing or cannot be opened gives an empty list instead
  // of an exception.
  std::error_code error;
  for (const auto& entry : fs::directory_iterator(folder, error)) {
    if (entry.is_regular_file() &&
        (isImageFile(entry.path()) || (withVideos && isVideoFile(entry.path()))))
      files.push_back(entry.path());
  }
  // Directory order is unspecified, and callers depend on name order for newest-first listing and
  // for the camera's turn through its samples.
  std::sort(files.begin(), files.end());
  return files;
}

// Absent means the file could not be opened; an empty file gives data that is present but empty.
std::optional<ImageData> readFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return std::nullopt;
  return ImageData(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Goes by the leading bytes, since an image to be saved arrives without a name. Whatever is
// neither PNG nor GIF counts as JPEG, data too short to tell included.
const char* extensionFor(const ImageData& image) {
  if (image.size() >= 8 && image[0] == 0x89 && image[1] == 'P' && image[2] == 'N' &&
      image[3] == 'G')
    return ".png";
  if (image.size() >= 4 && image[0] == 'G' && image[1] == 'I' && image[2] == 'F') return ".gif";
  return ".jpg";
}

PhotoAsset assetOf(const fs::path& path) {
  PhotoAsset asset;
  // The bare file name is also what albums.json stores for each photo.
  asset.identifier = path.filename().string();
  asset.path = path.string();
  asset.kind = isVideoFile(path) ? AssetKind::Video : AssetKind::Photo;
  std::error_code error;
  auto written = fs::last_write_time(path, error);
  // The modification time, in seconds since 1970, stands for the creation date; if it cannot be
  // read, the field keeps its default.
  if (!error) {
    auto system = std::chrono::file_clock::to_sys(written);
    asset.creationDate = std::chrono::duration<double>(system.time_since_epoch()).count();
  }
  return asset;
}

std::string albumsPath() { return PhotoLibraryStandIn::folder() + "/albums.json"; }

nlohmann::json readAlbums() {
  std::ifstream in(albumsPath());
  // A missing or malformed file parses to a discarded value without throwing. That, like any root
  // that is not an object, becomes an empty object, so callers can look up names at once.
  auto albums = nlohmann::json::parse(in, nullptr, /*allow_exceptions=*/false);
  return albums.is_object() ? albums : nlohmann::json::object();
}

// A failed write keeps the old album list.
bool writeAlbums(const nlohmann::json& albums) {
  return base::files::writeAtomically(albumsPath(), albums.dump(2));
}

base::Error albumDeniedError() {
  return base::Error(kAssetsLibraryErrorDomain, kAssetsLibraryAccessUserDeniedError,
                     "用户拒绝访问相册");
}

MediaAuthorization statusOf(PermissionKind kind) { return Services::permissions()->status(kind); }

// Asks through the permissions in use and hands the answer on on the media queue.
void askOffTheMainLoop(PermissionKind kind, std::function<void(MediaAuthorization)> completion) {
  Services::permissions()->request(kind, [completion = std::move(completion)](auto status) {
    // Moves the answer from the thread that brings it to the media queue, so a completion that
    // touches the interface has to return to the main thread itself.
    mediaPermissionQueue()->async([completion, status] {
      if (completion) completion(status);
    });
  });
}

// The next free "IMG_nnnn" name of the library with `extension`.
std::string nextPhotoName(const std::string& extension) {
  // One more than the highest number in use, leaving gaps unfilled so that the new name sorts
  // last: IMG_0001.jpg and IMG_0007.png give IMG_0008. Padding to four digits keeps name order
  // equal to number order up to 9999.
  int next = 1;
  for (const auto& file : imageFiles(PhotoLibraryStandIn::folder())) {
    std::string name = file.stem().string();
    if (name.rfind("IMG_", 0) == 0) next = std::max(next, std::atoi(name.c_str() + 4) + 1);
  }
  char name[32];
  std::snprintf(name, sizeof name, "IMG_%04d", next);
  return name + extension;
}

}  // namespace

std::shared_ptr<base::DispatchQueue> mediaPermissionQueue() {
  // Created on first use and then shared, so the answers for library, camera and microphone run
  // one after another in the order they were queued.
  static const auto queue = base::DispatchQueue::createSerial("media.permissions");
  return queue;
}

// ---- Photo library ----

PhotoLibraryStandIn::PhotoLibraryStandIn() = default;

PhotoLibraryStandIn::~PhotoLibraryStandIn() {
  *alive_ = false;
  // Frees workers still blocked in imageData, which would otherwise wait at a gate that nobody can
  // open any more.
  setReadsHeld(false);
}

std::string PhotoLibraryStandIn::folder() {
  // The user's photos are the owner's alone, like the rest of the sandbox.
  std::string path = deviceDataDirectory() + "/Photos";
  base::files::createDirectories(path);
  return path;
}

MediaAuthorization PhotoLibraryStandIn::authorizationStatus() const {
  return statusOf(PermissionKind::PhotoLibrary);
}

void PhotoLibraryStandIn::requestAuthorization(
    std::function<void(MediaAuthorization status)> completion) {
  askOffTheMainLoop(PermissionKind::PhotoLibrary, std::move(completion));
}

void PhotoLibraryStandIn::saveImage(const ImageData& image, const std::string& album,
                                    SaveCompletion completion) {
  // Counts attempts, so a save that is then denied or fails is included.
  ++saves_;
  // Saving asks for access first, as the phone's library does.
  auto write = [this, image, album](MediaAuthorization status) -> std::optional<base::Error> {
    if (status != MediaAuthorization::Authorized) return albumDeniedError();
    const base::Error failed(kAssetsLibraryErrorDomain, kAssetsLibraryWriteFailedError, "写入失败");
    // Read when the permission answer arrives, so a change made while the prompt shows still
    // applies to the pending save.
    if (writeFails_) return failed;
    const std::string name = nextPhotoName(extensionFor(image));
    // The photo is written before the album list, so the list does not name a file whose write
    // failed.
    if (!base::files::writeAtomically(folder() + "/" + name, std::span(image))) return failed;
    nlohmann::json albums = readAlbums();
    // A new album, or an entry of another type, starts as an empty array; push_back on a JSON
    // string, for example, would throw.
    if (!albums.contains(album) || !albums[album].is_array())
      albums[album] = nlohmann::json::array();
    albums[album].push_back(name);
    if (!writeAlbums(albums)) return failed;
    return std::nullopt;
  };
  Services::permissions()->request(
      PermissionKind::PhotoLibrary,
      [alive = alive_, write, completion = std::move(completion)](MediaAuthorization status) {
        // The closure below uses the library through its this pointer. The flag is shared and can
        // still be read once the library is gone; the save then ends without writing or calling
        // its completion.
        if (!*alive) return;
        auto error = write(status);
        if (completion) completion(error);
      });
}

std::vector<PhotoAsset> PhotoLibraryStandIn::assets() const {
  if (authorizationStatus() != MediaAuthorization::Authorized) return {};
  std::vector<PhotoAsset> result;
  auto files = imageFiles(folder(), /*withVideos=*/true);
  for (auto it = files.rbegin(); it != files.rend(); ++it) result.push_back(assetOf(*it));
  return result;
}

std::vector<std::string> PhotoLibraryStandIn::albumNames() const {
  if (authorizationStatus() != MediaAuthorization::Authorized) return {};
  std::vector<std::string> names;
  nlohmann::json albums = readAlbums();
  // nlohmann::json keeps object keys sorted, so the names come in key order, not in the order the
  // albums were made.
  for (const auto& [name, files] : albums.items()) names.push_back(name);
  return names;
}

std::vector<PhotoAsset> PhotoLibraryStandIn::assetsInAlbum(const std::string& album) const {
  std::vector<PhotoAsset> result;
  auto albums = readAlbums();
  if (authorizationStatus() != MediaAuthorization::Authorized || !albums.contains(album) ||
      !albums[album].is_array())
    return result;
  std::vector<std::string> names;
  for (const auto& name : albums[album]) {
    // The list can still name a photo whose file was removed from the folder; such names are left
    // out.
    if (name.is_string() && fs::exists(folder() + "/" + name.get<std::string>()))
      names.push_back(name);
  }
  // Sorting through reverse iterators leaves the names descending, the same newest-first order as
  // in assets().
  std::sort(names.rbegin(), names.rend());
  for (const auto& name : names) result.push_back(assetOf(folder() + "/" + name));
  return result;
}

std::optional<ImageData> PhotoLibraryStandIn::imageData(const PhotoAsset& asset) const {
  if (authorizationStatus() != MediaAuthorization::Authorized) return std::nullopt;
  // Only worker threads wait at the gate; blocking the main thread would also stop the run loop
  // from reaching the code that opens it.
  if (!base::RunLoop::main().isMainThread()) {
    // The gate outlives a stand-in replaced while a worker waits at it.
    auto gate = reads_;
    std::unique_lock lock(gate->mutex);
    gate->opened.wait(lock, [&] { return !gate->held; });
  }
  return readFile(asset.path);
}

void PhotoLibraryStandIn::setReadsHeld(bool held) {
  {
    // Changing the flag under the mutex keeps a reader from missing the wake-up between testing
    // the flag and going to sleep.
    std::lock_guard lock(reads_->mutex);
    reads_->held = held;
  }
  reads_->opened.notify_all();
}

void PhotoLibraryStandIn::setAuthorizationStatus(MediaAuthorization status) {
  StandIns::permissions().setStatus(PermissionKind::PhotoLibrary, status);
}

void PhotoLibraryStandIn::setUserAllowsAccess(bool allows) {
  StandIns::permissions().answer(PermissionKind::PhotoLibrary, allows);
}

std::optional<PhotoAsset> PhotoLibraryStandIn::addPhoto(const std::string& path) {
  if (!isImageFile(path) || !fs::is_regular_file(path)) return std::nullopt;
  std::string extension = fs::path(path).extension().string();
  std::transform(extension.begin(), extension.end(), extension.begin(), ::tolower);
  const fs::path added = fs::path(folder()) / nextPhotoName(extension);
  std::error_code error;
  fs::copy_file(path, added, error);
  if (error) return std::nullopt;
  // Replaces whatever mode the copy took over from its source, keeping the photo readable and
  // writable by its owner alone.
  fs::permissions(added, fs::perms::owner_read | fs::perms::owner_write, error);
  const auto taken = std::chrono::system_clock::time_point(
      std::chrono::duration_cast<std::chrono::system_clock::duration>(
          std::chrono::duration<double>(base::now())));
  // assetOf takes the creation date from this time, so it is set before the asset is built.
  fs::last_write_time(added, std::chrono::file_clock::from_sys(taken), error);
  return assetOf(added);
}

void PhotoLibraryStandIn::setWriteFails(bool fails) { writeFails_ = fails; }

// ---- Camera ----

bool CameraStandIn::isAvailable() const { return available_; }

bool CameraStandIn::isFlashAvailable(CameraDevice device) const {
  return available_ && device == CameraDevice::Rear;
}

MediaAuthorization CameraStandIn::authorizationStatus() const {
  return statusOf(PermissionKind::Camera);
}

void CameraStandIn::requestAccess(std::function<void(bool granted)> completion) {
  askOffTheMainLoop(PermissionKind::Camera, [completion = std::move(completion)](auto status) {
    if (completion) completion(status == MediaAuthorization::Authorized);
  });
}

std::string CameraStandIn::nextPicturePath() const {
  // Queued pictures go before the samples. The sample count grows without limit and wraps here:
  // with three samples, a count of 4 picks index 1, the second file.
  if (!queued_.empty()) return queued_.front();
  auto samples =
      imageFiles(sampleFolder_.empty() ? resourcesDirectory() + "/camera" : sampleFolder_);
  return samples.empty() ? std::string() : samples[nextSample_ % samples.size()].string();
}

std::optional<ImageData> CameraStandIn::shotOf(const std::string& path) const {
  const auto status = authorizationStatus();
  // Only a refusal blocks the shot; a permission not yet determined still gives a picture.
  if (path.empty() || !available_ || status == MediaAuthorization::Denied ||
      status == MediaAuthorization::Restricted) {
    return std::nullopt;
  }
  auto bytes = readFile(path);
  if (!bytes) return std::nullopt;
  auto& kept = shots_[path];
  // The file is read each time and compared by content, so replacing it under the same path makes
  // a new shot, while an unchanged one skips decoding and encoding.
  if (kept.file == *bytes) return kept.shot;
  auto shot = *bytes;
  auto picture = ui::Image::fromData(*bytes);
  if (picture && picture->size().width > picture->size().height) {
    // A phone held upright shoots 3:4: the landscape scene fills the width, and the sky and
    // ground of its top and bottom rows go on above and below it.
    const auto scene = ui::orientationFixed(*picture);
    const double width = scene->bitmap().width(), height = scene->bitmap().height();
    // 3:4 to the nearest 8 pixels, so that a centred 4:3 cut at half its width falls on whole
    // pixels.
    const ui::Size frame{width, std::round(width * 4 / 3 / 8) * 8};
    // For a scene of 800 by 600, 800 * 4 / 3 / 8 is 133.3 and rounds to 133, so the frame is 1064
    // high and the scene starts at row 232.
    const double top = std::floor((frame.height - height) / 2);
    const auto sky = ui::croppedToPixels(*scene, {0, 0, width, 1});
    const auto ground = ui::croppedToPixels(*scene, {0, height - 1, width, 1});
    ui::GraphicsContext context(frame, true, 1);
    // Each edge row is stretched over its band and one row into the scene, so no gap can show
    // between them. In the 800 by 600 case the sky covers rows 0 to 232 and the ground 831 to
    // 1063. The scene has to be drawn last, over both overlaps.
    context.drawImage(*sky, {0, 0, width, top + 1});
    context.drawImage(*ground, {0, top + height - 1, width, frame.height - top - height + 1});
    context.drawImage(*scene, {0, top, width, height});
    // When encoding gives nothing, the shot stays the file's own bytes.
    if (auto upright = context.takeImage()->jpegData(0.9); upright && !upright->empty())
      shot = std::move(*upright);
  }
  kept = {std::move(*bytes), shot};
  return shot;
}

// Changes neither the queue nor the turn, so repeated calls show the picture that takePicture
// would give next.
std::optional<ImageData> CameraStandIn::livePicture() const { return shotOf(nextPicturePath()); }

std::optional<ImageData> CameraStandIn::takePicture() {
  const std::string path = nextPicturePath();
  auto image = shotOf(path);
  if (!image) return std::nullopt;
  // Reached only after a successful shot, so a refused or failed one leaves the same picture next
  // in line.
  if (!queued_.empty()) {
    queued_.pop_front();
  } else {
    ++nextSample_;
  }
  taken_.push_back(path);
  return image;
}

void CameraStandIn::setAvailable(bool available) { available_ = available; }

void CameraStandIn::setAuthorizationStatus(MediaAuthorization status) {
  StandIns::permissions().setStatus(PermissionKind::Camera, status);
}

void CameraStandIn::setUserAllowsAccess(bool allows) {
  StandIns::permissions().answer(PermissionKind::Camera, allows);
}

void CameraStandIn::setSampleFolder(std::string folder) {
  sampleFolder_ = std::move(folder);
  // The count belonged to the old folder's list; the new one starts at its first file by name,
  // after any queued pictures.
  nextSample_ = 0;
}

bool CameraStandIn::queuePicture(std::string path) {
  // Checks only the extension and that the file exists; its contents are read when its turn comes.
  if (!isImageFile(path) || !fs::is_regular_file(path)) return false;
  queued_.push_back(std::move(path));
  return true;
}

// ---- Audio session ----

RecordPermission AudioSessionStandIn::recordPermission() const {
  switch (statusOf(PermissionKind::Microphone)) {
    case MediaAuthorization::NotDetermined:
      return RecordPermission::Undetermined;
    case MediaAuthorization::Authorized:
      return RecordPermission::Granted;
    // Restricted has no value of its own here and is reported as Denied.
    default:
      return RecordPermission::Denied;
  }
}

void AudioSessionStandIn::requestRecordPermission(std::function<void(bool granted)> completion) {
  askOffTheMainLoop(PermissionKind::Microphone, [completion = std::move(completion)](auto status) {
    if (completion) completion(status == MediaAuthorization::Authorized);
  });
}

void AudioSessionStandIn::setRecordPermission(RecordPermission permission) {
  // The reverse of recordPermission; Undetermined makes the next request ask again.
  const auto status = permission == RecordPermission::Granted  ? MediaAuthorization::Authorized
                      : permission == RecordPermission::Denied ? MediaAuthorization::Denied
                                                               : MediaAuthorization::NotDetermined;
  StandIns::permissions().setStatus(PermissionKind::Microphone, status);
}

void AudioSessionStandIn::setUserAllowsRecording(bool allows) {
  StandIns::permissions().answer(PermissionKind::Microphone, allows);
}

}  // namespace device
