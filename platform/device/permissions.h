#pragma once
// The user's permissions for the camera, the photo library and the microphone. While a kind is
// not determined, asking shows the system's prompt and the answer comes once the user gave it;
// from then on it stands (the user changes it only in the system's settings).

#include <functional>

namespace device {

enum class MediaAuthorization { NotDetermined, Restricted, Denied, Authorized };

enum class PermissionKind { Camera, PhotoLibrary, Microphone };

class Permissions {
 public:
  virtual ~Permissions() = default;
  virtual MediaAuthorization status(PermissionKind kind) const = 0;
  // `completion` hears the status on the main loop, never inside this call: soon when it is
  // determined, after the user answered the prompt when not.
  virtual void request(PermissionKind kind,
                       std::function<void(MediaAuthorization status)> completion) = 0;
};

}  // namespace device
