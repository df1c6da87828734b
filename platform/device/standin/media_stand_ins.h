#pragma once
// The Linux photo library, camera and audio session.
//
// The library is the folder <sandbox>/Device/Photos: each image file in it is a saved photo and
// each
// ".mov" or ".mp4" a video (files that tests or the simulator drop there count too), newest first
// by name; albums.json maps album names to the files they hold. The camera "takes" the sample
// photos of resources/device/camera in turn, or the photos a hook queued; it is held upright, so a
// landscape picture comes as a 3:4 upright shot of that scene (the scene full width in its middle).
// Their permissions are the permissions stand-in's (a request while undetermined shows its prompt);
// the hooks here are short ways to its hooks.

#include <condition_variable>
#include <deque>
#include <map>
#include <memory>
#include <mutex>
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
  // The user's answer to the library's prompt: the one showing, or else the next one.
  void setUserAllowsAccess(bool allows);
  // Saves fail with kAssetsLibraryWriteFailedError (a full disk) while set.
  void setWriteFails(bool fails);
  // While set, a photo's bytes asked for off the main thread wait (a slow library), so that a
  // test can act while a worker's decoding has not landed; clearing it lets them through.
  void setReadsHeld(bool held);
  int saveCount() const { return saves_; }
  // The image file becomes the newest photo, taken now on the clock; absent when it is not an
  // image file or cannot be copied.
  std::optional<PhotoAsset> addPhoto(const std::string& path);

 private:
  struct ReadGate {
    std::mutex mutex;
    std::condition_variable opened;
    bool held = false;
  };

  bool writeFails_ = false;
  int saves_ = 0;
  std::shared_ptr<ReadGate> reads_ = std::make_shared<ReadGate>();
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
  std::optional<ImageData> livePicture() const override;

  // ---- Hooks ----
  void setAvailable(bool available);
  void setAuthorizationStatus(MediaAuthorization status);
  // The user's answer to the camera's prompt: the one showing, or else the next one.
  void setUserAllowsAccess(bool allows);
  // The folder whose image files the camera takes in turn (by default resources/device/camera).
  void setSampleFolder(std::string folder);
  // The next pictures taken are these files, in order, before the samples go on. False (and
  // nothing queued) when the file is not an image file.
  bool queuePicture(std::string path);
  // Files taken so far, in order.
  const std::vector<std::string>& takenPictures() const { return taken_; }

 private:
  std::string nextPicturePath() const;
  // The picture of the file as the upright camera takes it.
  std::optional<ImageData> shotOf(const std::string& path) const;

  bool available_ = true;
  // The shot of each file by path (a landscape file's made upright), made again only when the
  // file's bytes change: a phone's camera spends nothing of the application's on its pictures.
  struct Shot {
    ImageData file;
    ImageData shot;
  };
  mutable std::map<std::string, Shot> shots_;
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
  // The user's answer to the microphone's prompt: the one showing, or else the next one.
  void setUserAllowsRecording(bool allows);
};

}  // namespace device
