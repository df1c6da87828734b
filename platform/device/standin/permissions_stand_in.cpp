#include "platform/device/standin/permissions_stand_in.h"

#include <utility>

#include "platform/base/bundle.h"
#include "platform/base/run_loop.h"
#include "platform/ui/alert_view.h"

namespace device {
namespace {

// These follow the button order in show(): the refusing title first, then the allowing one.
constexpr int kDenyIndex = 0;
constexpr int kAllowIndex = 1;

const char* whatIsAsked(PermissionKind kind) {
  switch (kind) {
    case PermissionKind::Camera:
      return "想访问您的相机";
    case PermissionKind::PhotoLibrary:
      return "想访问您的照片";
    case PermissionKind::Microphone:
      return "想访问您的麦克风";
  }
  return "";
}

void tell(std::function<void(MediaAuthorization)> completion, MediaAuthorization status,
          const std::shared_ptr<bool>& alive) {
  base::RunLoop::main().post([alive, completion = std::move(completion), status] {
    if (*alive && completion) completion(status);
  });
}

}  // namespace

// The system's prompt on screen; a tap on one of its buttons is the user's answer.
class PermissionsStandIn::Prompt final : public ui::AlertViewDelegate {
 public:
  Prompt(PermissionsStandIn& owner, PermissionKind kind) : owner_(owner), kind_(kind) {}

  void show(const std::shared_ptr<Prompt>& self) {
    const std::string title =
        "“" + base::Bundle::mainBundle().displayName() + "”" + whatIsAsked(kind_);
    alert_ = ui::AlertView::create(title, std::nullopt, self, "不允许", {"好"});
    alert_->show();
  }
  // Takes the prompt away once the answer came through the hook.
  void close() {
    if (!alert_) return;
    auto alert = std::move(alert_);
    // Without its delegate, the alert cannot report this dismissal as a tap on the refusing
    // button; the caller records the real answer.
    alert->setDelegate(nullptr);
    alert->dismissWithClickedButtonIndex(kDenyIndex, false);
  }

  void alertViewClickedButtonAtIndex(ui::AlertView&, int index) override {
    alert_.reset();
    // Comes last because settle drops the owner's pointer to this prompt.
    owner_.settle(kind_, index == kAllowIndex);
  }

 private:
  PermissionsStandIn& owner_;
  PermissionKind kind_;
  std::shared_ptr<ui::AlertView> alert_;
};

PermissionsStandIn::PermissionsStandIn() = default;

PermissionsStandIn::~PermissionsStandIn() {
  *alive_ = false;
  // A prompt left on screen would keep a reference to a destroyed owner.
  for (auto& state : states_) {
    if (state.prompt) state.prompt->close();
  }
}

MediaAuthorization PermissionsStandIn::status(PermissionKind kind) const {
  return state(kind).status;
}

void PermissionsStandIn::request(PermissionKind kind,
                                 std::function<void(MediaAuthorization status)> completion) {
  State& asked = state(kind);
  // One answer is used up per undecided request; further ones stay queued until the status is not
  // determined again.
  if (asked.status == MediaAuthorization::NotDetermined && !asked.answersAhead.empty()) {
    asked.status =
        asked.answersAhead.front() ? MediaAuthorization::Authorized : MediaAuthorization::Denied;
    asked.answersAhead.pop_front();
  }
  if (asked.status != MediaAuthorization::NotDetermined) {
    tell(std::move(completion), asked.status, alive_);
    return;
  }
  // Later requests of the same kind join the list behind the prompt already showing instead of
  // opening another.
  asked.waiting.push_back(std::move(completion));
  if (!asked.prompt) {
    asked.prompt = std::make_shared<Prompt>(*this, kind);
    asked.prompt->show(asked.prompt);
  }
}

void PermissionsStandIn::setStatus(PermissionKind kind, MediaAuthorization status) {
  // Only the status changes here; no prompt opens or closes and no completion runs.
  state(kind).status = status;
}

void PermissionsStandIn::answer(PermissionKind kind, bool allow) {
  State& asked = state(kind);
  if (!asked.prompt) {
    asked.answersAhead.push_back(allow);
    return;
  }
  asked.prompt->close();
  settle(kind, allow);
}

bool PermissionsStandIn::isPrompting(PermissionKind kind) const {
  return state(kind).prompt != nullptr;
}

void PermissionsStandIn::settle(PermissionKind kind, bool allow) {
  State& asked = state(kind);
  asked.status = allow ? MediaAuthorization::Authorized : MediaAuthorization::Denied;
  // The alert holds its delegate while it calls it, so a tapped prompt may go here.
  asked.prompt.reset();
  // The list is emptied before anyone is told, so each waiting completion is posted once.
  for (auto& completion : std::exchange(asked.waiting, {}))
    tell(std::move(completion), asked.status, alive_);
}

}  // namespace device
