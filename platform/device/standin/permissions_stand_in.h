#pragma once
// The Linux permissions: every kind starts not determined. A request then shows the system's
// prompt (an alert with "不允许" and "好") until the user answers it, on screen or through the
// hook; an answer given ahead waits for the next prompt of its kind and answers it at once.

#include <array>
#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "platform/device/permissions.h"

namespace ui {
class AlertView;
}

namespace device {

class PermissionsStandIn final : public Permissions {
 public:
  PermissionsStandIn();
  ~PermissionsStandIn() override;

  // Permissions
  MediaAuthorization status(PermissionKind kind) const override;
  void request(PermissionKind kind,
               std::function<void(MediaAuthorization status)> completion) override;

  // ---- Hooks ----
  // As if the user had decided earlier (or, for Restricted, the device's policy).
  void setStatus(PermissionKind kind, MediaAuthorization status);
  // The user's answer to the prompt of `kind` that shows, or else to the next one asked.
  void answer(PermissionKind kind, bool allow);
  // Whether the prompt of `kind` shows, waiting for the user.
  bool isPrompting(PermissionKind kind) const;

  class Prompt;

 private:
  struct State {
    MediaAuthorization status = MediaAuthorization::NotDetermined;
    std::deque<bool> answersAhead;
    std::vector<std::function<void(MediaAuthorization)>> waiting;
    std::shared_ptr<Prompt> prompt;
  };
  State& state(PermissionKind kind) { return states_[static_cast<size_t>(kind)]; }
  const State& state(PermissionKind kind) const { return states_[static_cast<size_t>(kind)]; }
  // Records the answer and tells everyone waiting for it.
  void settle(PermissionKind kind, bool allow);

  std::array<State, 3> states_;
  std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

}  // namespace device
