#pragma once
// The Linux stand-ins of the current sandbox, with their hooks, for tests and the simulator. They
// stay reachable here also while a test has installed another implementation in device::Services.

namespace device {

class ApplicationStandIn;
class MapStandIn;
class SpeechStandIn;
class ShareStandIn;
class FeedbackStandIn;
class LocationStandIn;
class TelephonyStandIn;
class ContactsStandIn;
class PermissionsStandIn;
class PhotoLibraryStandIn;
class CameraStandIn;
class AudioSessionStandIn;
class PasteboardStandIn;
class MessageComposerStandIn;
class DeviceFactsStandIn;
class AnalyticsStandIn;

class StandIns {
 public:
  static ApplicationStandIn& application();
  static LocationStandIn& location();
  static TelephonyStandIn& telephony();
  static ContactsStandIn& contacts();
  static PermissionsStandIn& permissions();
  static PhotoLibraryStandIn& photoLibrary();
  static CameraStandIn& camera();
  static AudioSessionStandIn& audioSession();
  static PasteboardStandIn& pasteboard();
  static MessageComposerStandIn& messageComposer();
  static DeviceFactsStandIn& deviceFacts();
  static AnalyticsStandIn& analytics();
  static FeedbackStandIn& feedback();
  static ShareStandIn& share();
  static SpeechStandIn& speech();
  static MapStandIn& map();
};

}  // namespace device
