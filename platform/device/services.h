#pragma once
// Where the application finds the device's services. Each getter answers the service in use: the
// Linux stand-in unless a test or the simulator installed another implementation with its setter
// (nullptr puts the stand-in back). A new sandbox (each test opens one) starts a fresh set of
// stand-ins and the default profile, so nothing of one test reaches the next.
//
//   device::Services::setLocation(std::make_shared<FakeLocation>());   // a test's fake, one line

#include <memory>

#include "platform/device/device_profile.h"

namespace device {

class Application;
class ApplicationIntake;
class MapPackage;
class Speech;
class SocialShare;
class Feedback;
class LocationServices;
class Telephony;
class ContactStore;
class Permissions;
class PhotoLibrary;
class Camera;
class AudioSession;
class Analytics;
class Pasteboard;
class MessageComposer;
class DeviceFacts;

class Services {
 public:
  static DeviceProfile profile();
  // Also gives the screen (ui::Screen) the profile's bounds and scale.
  static void setProfile(DeviceProfile profile);

  static std::shared_ptr<Application> application();
  static void setApplication(std::shared_ptr<Application> application);
  // The intake of the application object in use; nullptr when an installed replacement has none.
  static std::shared_ptr<ApplicationIntake> applicationIntake();

  static std::shared_ptr<LocationServices> location();
  static void setLocation(std::shared_ptr<LocationServices> location);

  static std::shared_ptr<Telephony> telephony();
  static void setTelephony(std::shared_ptr<Telephony> telephony);

  static std::shared_ptr<ContactStore> contacts();
  static void setContacts(std::shared_ptr<ContactStore> contacts);

  // The camera, photo library and microphone permissions, which those services ask through.
  static std::shared_ptr<Permissions> permissions();
  static void setPermissions(std::shared_ptr<Permissions> permissions);
  static std::shared_ptr<PhotoLibrary> photoLibrary();
  static void setPhotoLibrary(std::shared_ptr<PhotoLibrary> library);
  static std::shared_ptr<Camera> camera();
  static void setCamera(std::shared_ptr<Camera> camera);
  static std::shared_ptr<AudioSession> audioSession();
  static void setAudioSession(std::shared_ptr<AudioSession> session);

  static std::shared_ptr<Pasteboard> pasteboard();
  static void setPasteboard(std::shared_ptr<Pasteboard> pasteboard);
  static std::shared_ptr<MessageComposer> messageComposer();
  static void setMessageComposer(std::shared_ptr<MessageComposer> composer);
  // Uptime, addresses and memory (platform/device/device_facts.h).
  static std::shared_ptr<DeviceFacts> deviceFacts();
  static void setDeviceFacts(std::shared_ptr<DeviceFacts> facts);

  // ---- The closed packages ----
  static std::shared_ptr<Analytics> analytics();
  static void setAnalytics(std::shared_ptr<Analytics> analytics);
  static std::shared_ptr<Feedback> feedback();
  static void setFeedback(std::shared_ptr<Feedback> implementation);
  static std::shared_ptr<SocialShare> share();
  static void setShare(std::shared_ptr<SocialShare> implementation);
  static std::shared_ptr<Speech> speech();
  static void setSpeech(std::shared_ptr<Speech> implementation);
  static std::shared_ptr<MapPackage> map();
  static void setMap(std::shared_ptr<MapPackage> implementation);
};

}  // namespace device
