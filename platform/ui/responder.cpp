/*
 * Keeps one process-wide first responder, handed over only when the current holder agrees, and
 * passes touches a responder doesn't handle along the nextResponder chain until it ends.
 */
#include "platform/ui/responder.h"

namespace ui {
namespace {

// Held weakly, so the slot keeps no responder alive and a destroyed holder reads as none.
std::weak_ptr<Responder>& firstResponderSlot() {
  static std::weak_ptr<Responder> slot;
  return slot;
}

}  // namespace

QV_REGISTER_CLASS(Responder)

bool Responder::becomeFirstResponder() {
  if (isFirstResponder()) return true;
  if (!canBecomeFirstResponder()) return false;
  if (auto current = currentFirstResponder()) {
    // Either refusal returns before the slot is written, so the newcomer doesn't take over.
    if (!current->canResignFirstResponder() || !current->resignFirstResponder()) return false;
  }
  firstResponderSlot() = self();
  return true;
}

bool Responder::resignFirstResponder() {
  // The check keeps a responder that isn't first from clearing another's slot; it still answers
  // true.
  if (isFirstResponder()) firstResponderSlot().reset();
  return true;
}

bool Responder::isFirstResponder() const {
  auto current = firstResponderSlot().lock();
  return current.get() == this;
}

std::shared_ptr<Responder> Responder::currentFirstResponder() {
  return firstResponderSlot().lock();
}

void Responder::touchesBegan(const TouchSet& touches, const Event& event) {
  // With no next responder the touch is dropped silently.
  if (auto next = nextResponder()) next->touchesBegan(touches, event);
}

void Responder::touchesMoved(const TouchSet& touches, const Event& event) {
  if (auto next = nextResponder()) next->touchesMoved(touches, event);
}

void Responder::touchesEnded(const TouchSet& touches, const Event& event) {
  if (auto next = nextResponder()) next->touchesEnded(touches, event);
}

void Responder::touchesCancelled(const TouchSet& touches, const Event& event) {
  if (auto next = nextResponder()) next->touchesCancelled(touches, event);
}

}  // namespace ui
