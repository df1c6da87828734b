#pragma once
// The phone's photo library and camera. Images travel as encoded bytes (JPEG or PNG); the
// application decodes and encodes them with its image layer.

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/base/error.h"
#include "platform/device/permissions.h"

namespace device {

inline constexpr const char* kAssetsLibraryErrorDomain = "ALAssetsLibraryErrorDomain";
// The library's refusal when the user denied access.
inline constexpr long kAssetsLibraryAccessUserDeniedError = -3311;
inline constexpr long kAssetsLibraryWriteFailedError = -3301;

using ImageData = std::vector<unsigned char>;

enum class AssetKind { Photo, Video };

struct PhotoAsset {
  std::string identifier;   // stable within the library
  std::string path;         // where its bytes are
  double creationDate = 0;  // seconds since 1970
  AssetKind kind = AssetKind::Photo;
};

// The asset's address in the library ("assets-library://asset/asset.JPG?id=…&ext=JPG"); empty for
// an asset without identifier.
std::string assetURL(const PhotoAsset& asset);

class PhotoLibrary {
 public:
  using SaveCompletion = std::function<void(const std::optional<base::Error>& error)>;
  virtual ~PhotoLibrary() = default;

  virtual MediaAuthorization authorizationStatus() const = 0;
  // Asks the user while the status is not determined; `completion` runs on a queue of the
  // library's, not on the main loop.
  virtual void requestAuthorization(std::function<void(MediaAuthorization status)> completion) = 0;
  // Adds the image to the saved photos and to the album `album`, creating the album when missing.
  // `completion` runs on the main loop: no error, kAssetsLibraryAccessUserDeniedError when access
  // is refused, another error when the image cannot be written.
  virtual void saveImage(const ImageData& image, const std::string& album,
                         SaveCompletion completion) = 0;
  // The saved photos and videos, newest first. Empty without access.
  virtual std::vector<PhotoAsset> assets() const = 0;
  virtual std::vector<std::string> albumNames() const = 0;
  // The album's photos, newest first.
  virtual std::vector<PhotoAsset> assetsInAlbum(const std::string& album) const = 0;
  // The asset's bytes, read synchronously; absent when they cannot be read.
  virtual std::optional<ImageData> imageData(const PhotoAsset& asset) const = 0;
};

enum class CameraDevice { Rear, Front };

class Camera {
 public:
  virtual ~Camera() = default;
  // Whether the device has a camera at all (the picker's camera source).
  virtual bool isAvailable() const = 0;
  virtual bool isFlashAvailable(CameraDevice device) const = 0;
  // The camera (video) permission.
  virtual MediaAuthorization authorizationStatus() const = 0;
  // `completion` runs on a queue of the camera's, not on the main loop.
  virtual void requestAccess(std::function<void(bool granted)> completion) = 0;
  // Takes a picture: the full photo as the picker delivers it (its orientation in the file), as a
  // phone held upright shoots it. Absent without a camera or without permission.
  virtual std::optional<ImageData> takePicture() = 0;
  // What the camera sees now: the picture takePicture would answer next (nothing is taken).
  virtual std::optional<ImageData> livePicture() const = 0;
};

}  // namespace device
