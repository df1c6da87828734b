#pragma once
// The simulated on-screen keyboard. It rises when a text input becomes first responder and goes
// down when the input resigns (moving from one input to another keeps it up and announces its
// frame again, as the phone does), showing keys for the input's keyboard type — or the input's own
// input view — with the input's accessory view above. It posts the phone's notifications with the
// begin and end frames and the animation duration:
//
//   rising:  will change frame, will show … (0.25 s) … did change frame, did show
//   falling: will change frame, will hide … (0.25 s) … did change frame, did hide
//
// Key presses (by touch or through typeText/pressReturn/…) type into the input as a person's would,
// so the input's delegate is asked about each change.
//
//   auto token = center.observe(this, ui::kKeyboardWillShowNotification, nullptr,
//       [this](const base::Notification& n) { keyboardWillShow(*ui::KeyboardInfo::from(n)); });

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/base/notification_center.h"
#include "platform/ui/control.h"
#include "platform/ui/text_input.h"

namespace ui {

class Label;
class OverlayWindow;
class Window;

inline constexpr const char* kKeyboardWillShowNotification = "UIKeyboardWillShowNotification";
inline constexpr const char* kKeyboardDidShowNotification = "UIKeyboardDidShowNotification";
inline constexpr const char* kKeyboardWillHideNotification = "UIKeyboardWillHideNotification";
inline constexpr const char* kKeyboardDidHideNotification = "UIKeyboardDidHideNotification";
inline constexpr const char* kKeyboardWillChangeFrameNotification =
    "UIKeyboardWillChangeFrameNotification";
inline constexpr const char* kKeyboardDidChangeFrameNotification =
    "UIKeyboardDidChangeFrameNotification";
// Keys of the notifications' user information. Frames are objects with "x", "y", "width" and
// "height" in screen points.
inline constexpr const char* kKeyboardFrameBeginUserInfoKey = "UIKeyboardFrameBeginUserInfoKey";
inline constexpr const char* kKeyboardFrameEndUserInfoKey = "UIKeyboardFrameEndUserInfoKey";
inline constexpr const char* kKeyboardAnimationDurationUserInfoKey =
    "UIKeyboardAnimationDurationUserInfoKey";
inline constexpr const char* kKeyboardAnimationCurveUserInfoKey =
    "UIKeyboardAnimationCurveUserInfoKey";

// A keyboard notification's user information, read.
struct KeyboardInfo {
  Rect beginFrame;
  Rect endFrame;
  double animationDuration = 0;
  int animationCurve = 0;
  // Absent when the notification carries no keyboard frames.
  static std::optional<KeyboardInfo> from(const base::Notification& notification);
};

class Keyboard {
 public:
  static Keyboard& shared();
  static constexpr double kAnimationDuration = 0.25;
  // The keys' height: letter keyboards with their candidate bar, and the number pads.
  static constexpr double kLetterKeyboardHeight = 258;
  static constexpr double kPadKeyboardHeight = 216;

  bool isVisible() const;
  // In screen coordinates; empty while hidden.
  Rect frame() const;
  // The input the keyboard types into while it shows.
  TextInput* currentInput() const;
  // The window the keyboard shows in.
  std::shared_ptr<Window> window() const;

  // ---- Key presses ----
  // Each answers false when no input takes the keys.
  // Types each character (code point) of `text` as a key press.
  bool typeText(const std::string& text);
  bool pressDelete();
  // The return key: a newline for a text view; a text field asks its delegate instead. Nothing
  // happens while the input is empty when it enables the key automatically.
  bool pressReturn();
  // An input method's composition: the pinyin being typed, marked in the input.
  bool setMarkedText(const std::string& text);
  // Picks a candidate: `text` takes the place of the marked text.
  bool commitMarkedText(const std::string& text);
  // The return key's title for a return key type ("完成", "搜索", "下一项" …).
  static std::string returnKeyTitle(ReturnKeyType type);

  // ---- For text inputs ----
  void inputDidBeginEditing(TextInput& input);
  void inputDidEndEditing(TextInput& input);
  // An input that goes away while editing takes the keyboard down at once, without notices.
  void inputWillGoAway(const View* input);
  // Shows the current input's views and traits again (after it changed them while editing).
  void reloadInputViews();
  // While one lives, an input that resigns does not bring the keyboard down at once: the input
  // becoming first responder takes it over (it goes down at the end if none did).
  class SwitchScope {
   public:
    SwitchScope();
    ~SwitchScope();
    SwitchScope(const SwitchScope&) = delete;
    SwitchScope& operator=(const SwitchScope&) = delete;
  };

 private:
  Keyboard() = default;
  void forgetStaleState();
  void show(TextInput& input);
  void hide();
  void post(const char* name, const Rect& begin, const Rect& end);
  // Posts the will-notices of a move from `begin` to `end` now and, when the animation is over and
  // no newer move came, runs `landed` and posts the did-notices.
  void move(const char* willName, const char* didName, const Rect& begin, const Rect& end,
            std::function<void()> landed = {});
  std::shared_ptr<View> buildKeys(const TextInputTraits& traits);

  std::shared_ptr<OverlayWindow> window_;
  std::shared_ptr<View> keys_;
  std::shared_ptr<View> content_;
  std::shared_ptr<View> accessory_;
  std::weak_ptr<View> inputView_;
  const View* inputIdentity_ = nullptr;
  Rect frame_;
  bool visible_ = false;
  int switchDepth_ = 0;
  bool hidePending_ = false;
  unsigned long transition_ = 0;
  unsigned generation_ = 0;
};

// One key of the simulated keyboard: a title, and the text it types (or a role).
class KeyboardKey : public Control {
  QV_CLASS(KeyboardKey, Control)

 public:
  enum class Role { Character, Delete, Return, Space, Other };
  static std::shared_ptr<KeyboardKey> create(const std::string& title, Role role,
                                             const std::string& types = {});
  void initWithFrame(const Rect& frame) override;
  Role role() const { return role_; }
  const std::string& typedText() const { return types_; }
  std::optional<std::string> displayedText() const override;

 protected:
  void layoutSubviews() override;

 private:
  std::shared_ptr<Label> title_;
  Role role_ = Role::Character;
  std::string types_;
};

}  // namespace ui
