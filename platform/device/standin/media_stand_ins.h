#pragma once
// The Linux photo library, camera and audio session.
//
// The library is the folder <sandbox>/Device/Photos: each image file in it is a saved photo (files
// that tests or the simulator drop there count too), newest first by name; albums.json maps album
// names to the files they hold. The camera "takes" the sample photos of resources/device/camera in
// turn, or the photos a hook queued. Permissions start undetermined; the user's answers are hooks.

#include <deque>
#include <memory>
#include <string>
#include <vector>

#include "platform/device/audio_session.h"
#include "platform/device/photos.h"

namespace base {
class DispatchQueue;
}

namespace device {

// The queue on which the media stand-ins answer permission questions.
std::shared_ptr<base::DispatchQueue> mediaPermissionQueue();

class PhotoLibraryStandIn final : public PhotoLibrary {
 public:
  PhotoLibraryStandIn();
  ~PhotoLibraryStandIn() override;

  // PhotoLibrary
  MediaAuthorization authorizationStatus() const override;
  void requestAuthorization(std::function<void(MediaAuthorization status)> completion) override;
  void saveImage(const ImageData& image, const std::string& album,
                 SaveCompletion completion) override;
  std::vector<PhotoAsset> assets() const override;
  std::vector<std::string> albumNames() const override;
  std::vector<PhotoAsset> assetsInAlbum(const std::string& album) const override;
  std::optional<ImageData> imageData(const PhotoAsset& asset) const override;

  // ---- Hooks ----
  static std::string folder();
  void setAuthorizationStatus(MediaAuthorization status);
  // The user's answer when asked (allowed by default).
  void setUserAllowsAccess(bool allows);
  // Saves fail with kAssetsLibraryWriteFailedError (a full disk) while set.
  void setWriteFails(bool fails);
  int saveCount() const { return saves_; }

 private:
  MediaAuthorization status_ = MediaAuthorization::NotDetermined;
  bool userAllows_ = true;
  bool writeFails_ = false;
  int saves_ = 0;
  std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

class CameraStandIn final : public Camera {
 public:
  // Camera
  bool isAvailable() const override;
  bool isFlashAvailable(CameraDevice device) const override;
  MediaAuthorization authorizationStatus() const override;
  void requestAccess(std::function<void(bool granted)> completion) override;
  std::optional<ImageData> takePicture() override;

  // ---- Hooks ----
  void setAvailable(bool available);
  void setAuthorizationStatus(MediaAuthorization status);
  void setUserAllowsAccess(bool allows);
  // The folder whose image files the camera takes in turn (by default resources/device/camera).
  void setSampleFolder(std::string folder);
  // The next pictures taken are these files, in order, before the samples go on.
  void queuePicture(std::string path);
  // Files taken so far, in order.
  const std::vector<std::string>& takenPictures() const { return taken_; }

 private:
  bool available_ = true;
  MediaAuthorization status_ = MediaAuthorization::NotDetermined;
  bool userAllows_ = true;
  std::string sampleFolder_;
  size_t nextSample_ = 0;
  std::deque<std::string> queued_;
  std::vector<std::string> taken_;
};

class AudioSessionStandIn final : public AudioSession {
 public:
  RecordPermission recordPermission() const override;
  void requestRecordPermission(std::function<void(bool granted)> completion) override;

  void setRecordPermission(RecordPermission permission);
  void setUserAllowsRecording(bool allows);

 private:
  RecordPermission permission_ = RecordPermission::Undetermined;
  bool userAllows_ = true;
};

}  // namespace device
