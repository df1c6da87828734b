#include "platform/device/services.h"

#include <mutex>

#include "platform/base/sandbox.h"
#include "platform/device/standin/analytics_stand_in.h"
#include "platform/device/standin/application_stand_in.h"
#include "platform/device/standin/contacts_stand_in.h"
#include "platform/device/standin/device_facts_stand_in.h"
#include "platform/device/standin/feedback_stand_in.h"
#include "platform/device/standin/location_stand_in.h"
#include "platform/device/standin/map_stand_in.h"
#include "platform/device/standin/media_stand_ins.h"
#include "platform/device/standin/permissions_stand_in.h"
#include "platform/device/standin/share_stand_in.h"
#include "platform/device/standin/speech_stand_in.h"
#include "platform/device/standin/stand_ins.h"
#include "platform/device/standin/system_screens_stand_in.h"
#include "platform/device/standin/telephony_stand_in.h"
#include "platform/net/reachability.h"
#include "platform/ui/screen.h"

namespace device {
namespace {

// One service: its stand-in, made on first use, and an implementation installed in its place.
template <typename Interface, typename StandIn>
struct Slot {
  // Stays in place while a replacement is installed, so clearing the replacement brings back the
  // same object with its state.
  std::shared_ptr<StandIn> standIn;
  std::shared_ptr<Interface> replacement;

  // The reference is good only while the registry holding this slot lives, unless the caller also
  // holds the shared_ptr.
  StandIn& ensureStandIn() {
    if (!standIn) standIn = std::make_shared<StandIn>();
    return *standIn;
  }
  std::shared_ptr<Interface> current() {
    if (replacement) return replacement;
    ensureStandIn();
    return standIn;
  }
};

struct Registry {
  // The sandbox generation this registry was built for; registry() compares it on each call.
  unsigned generation = 0;
  DeviceProfile profile;
  Slot<Application, ApplicationStandIn> application;
  Slot<LocationServices, LocationStandIn> location;
  Slot<Telephony, TelephonyStandIn> telephony;
  Slot<ContactStore, ContactsStandIn> contacts;
  Slot<Permissions, PermissionsStandIn> permissions;
  Slot<PhotoLibrary, PhotoLibraryStandIn> photoLibrary;
  Slot<Camera, CameraStandIn> camera;
  Slot<AudioSession, AudioSessionStandIn> audioSession;
  Slot<Pasteboard, PasteboardStandIn> pasteboard;
  Slot<MessageComposer, MessageComposerStandIn> messageComposer;
  Slot<DeviceFacts, DeviceFactsStandIn> deviceFacts;
  Slot<Analytics, AnalyticsStandIn> analytics;
  Slot<Feedback, FeedbackStandIn> feedback;
  Slot<SocialShare, ShareStandIn> share;
  Slot<Speech, SpeechStandIn> speech;
  Slot<MapPackage, MapStandIn> map;
};

std::recursive_mutex g_mutex;

net::CellularGeneration generationOf(std::optional<RadioAccessTechnology> technology) {
  // No radio technology at all is Unknown, not the G3 of the default case below, which also takes
  // any value without a case of its own.
  if (!technology) return net::CellularGeneration::Unknown;
  switch (*technology) {
    case RadioAccessTechnology::GPRS:
    case RadioAccessTechnology::Edge:
    case RadioAccessTechnology::CDMA1x:
      return net::CellularGeneration::G2;
    case RadioAccessTechnology::LTE:
      return net::CellularGeneration::G4;
    default:
      return net::CellularGeneration::G3;
  }
}

// The screen's bounds and scale are the profile's.
void applyToScreen(const DeviceProfile& profile) {
  ui::Screen::main().setBounds({0, 0, profile.screenSize.width, profile.screenSize.height});
  ui::Screen::main().setScale(profile.scale);
}

// The registry of the current sandbox; rebuilt when a new sandbox was opened.
Registry& registry() {
  // Unsynchronised by itself, so callers hold g_mutex and keep the returned reference no longer
  // than the lock.
  static std::unique_ptr<Registry> current;
  unsigned generation = base::Sandbox::generation();
  if (!current || current->generation != generation) {
    auto fresh = std::make_unique<Registry>();
    fresh->generation = generation;
    applyToScreen(fresh->profile);
    // After the swap `fresh` holds the old registry and destroys it at the end of the block, when
    // `current` is already the new one.
    current.swap(fresh);
  }
  return *current;
}

}  // namespace

DeviceProfile Services::profile() {
  // Answers a copy; changing it has no effect until it is given to setProfile.
  std::lock_guard lock(g_mutex);
  return registry().profile;
}

void Services::setProfile(DeviceProfile profile) {
  std::lock_guard lock(g_mutex);
  // Fetched before the screen is touched: a rebuild applies the default profile to the screen, and
  // would overwrite the new bounds if it came later.
  Registry& current = registry();
  applyToScreen(profile);
  // Only a profile set on purpose moves the network layer's generation: the default profile's
  // (LTE) is already the layer's default, and a test may have set the generation directly.
  net::Reachability::setCellularGeneration(generationOf(profile.radioAccessTechnology));
  // Moved last, since the calls above still read the profile.
  current.profile = std::move(profile);
}

// Getter, setter and stand-in accessor of one service; `slot` names the Registry member.
#define QV_DEVICE_SERVICE(Interface, StandIn, slot, setter)          \
  std::shared_ptr<Interface> Services::slot() {                      \
    std::lock_guard lock(g_mutex);                                   \
    return registry().slot.current();                                \
  }                                                                  \
  void Services::setter(std::shared_ptr<Interface> implementation) { \
    std::lock_guard lock(g_mutex);                                   \
    registry().slot.replacement = std::move(implementation);         \
  }                                                                  \
  StandIn& StandIns::slot() {                                        \
    std::lock_guard lock(g_mutex);                                   \
    return registry().slot.ensureStandIn();                          \
  }

QV_DEVICE_SERVICE(Application, ApplicationStandIn, application, setApplication)
std::shared_ptr<ApplicationIntake> Services::applicationIntake() {
  // The cast shares ownership with the application object, so the intake stays usable after
  // another application is installed. The lock is taken and released inside application().
  return std::dynamic_pointer_cast<ApplicationIntake>(application());
}

// The third argument has to match a Registry member and the accessors declared in Services and
// StandIns, so a new service needs a slot there as well as a line here.
QV_DEVICE_SERVICE(LocationServices, LocationStandIn, location, setLocation)
QV_DEVICE_SERVICE(Telephony, TelephonyStandIn, telephony, setTelephony)
QV_DEVICE_SERVICE(ContactStore, ContactsStandIn, contacts, setContacts)
QV_DEVICE_SERVICE(Permissions, PermissionsStandIn, permissions, setPermissions)
QV_DEVICE_SERVICE(PhotoLibrary, PhotoLibraryStandIn, photoLibrary, setPhotoLibrary)
QV_DEVICE_SERVICE(Camera, CameraStandIn, camera, setCamera)
QV_DEVICE_SERVICE(AudioSession, AudioSessionStandIn, audioSession, setAudioSession)
QV_DEVICE_SERVICE(Pasteboard, PasteboardStandIn, pasteboard, setPasteboard)
QV_DEVICE_SERVICE(MessageComposer, MessageComposerStandIn, messageComposer, setMessageComposer)
QV_DEVICE_SERVICE(DeviceFacts, DeviceFactsStandIn, deviceFacts, setDeviceFacts)
QV_DEVICE_SERVICE(Analytics, AnalyticsStandIn, analytics, setAnalytics)
QV_DEVICE_SERVICE(Feedback, FeedbackStandIn, feedback, setFeedback)
QV_DEVICE_SERVICE(SocialShare, ShareStandIn, share, setShare)
QV_DEVICE_SERVICE(Speech, SpeechStandIn, speech, setSpeech)
QV_DEVICE_SERVICE(MapPackage, MapStandIn, map, setMap)

}  // namespace device
