#pragma once
// The responder chain and the first responder. A touch the receiver does not handle travels up the
// chain (view, superview, …); the first responder receives typed text. There is one first
// responder in the application at a time.

#include <memory>
#include <string>

#include "platform/base/object.h"
#include "platform/ui/touch.h"

namespace ui {

class Responder : public base::Object {
  QV_CLASS(Responder, base::Object)

 public:
  // The next link of the chain; a view answers its superview.
  virtual std::shared_ptr<Responder> nextResponder() const { return nullptr; }

  virtual bool canBecomeFirstResponder() const { return false; }
  // Asks the current first responder to resign first; answers whether this one now is it.
  virtual bool becomeFirstResponder();
  virtual bool canResignFirstResponder() const { return true; }
  virtual bool resignFirstResponder();
  bool isFirstResponder() const;
  static std::shared_ptr<Responder> currentFirstResponder();

  // Entry points for the event dispatcher; they run the protected hooks.
  void deliverTouchesBegan(const TouchSet& touches, const Event& event) {
    touchesBegan(touches, event);
  }
  void deliverTouchesMoved(const TouchSet& touches, const Event& event) {
    touchesMoved(touches, event);
  }
  void deliverTouchesEnded(const TouchSet& touches, const Event& event) {
    touchesEnded(touches, event);
  }
  void deliverTouchesCancelled(const TouchSet& touches, const Event& event) {
    touchesCancelled(touches, event);
  }

 protected:
  // Unhandled touches go to the next responder.
  virtual void touchesBegan(const TouchSet& touches, const Event& event);
  virtual void touchesMoved(const TouchSet& touches, const Event& event);
  virtual void touchesEnded(const TouchSet& touches, const Event& event);
  virtual void touchesCancelled(const TouchSet& touches, const Event& event);
};

// Text entry: what the view driver and the keyboard type into when the first responder has it.
class KeyInput {
 public:
  virtual ~KeyInput() = default;
  virtual bool hasText() const = 0;
  virtual void insertText(const std::string& text) = 0;
  virtual void deleteBackward() = 0;
};

}  // namespace ui
