/*
 * One shared keyboard lays out its keys in an overlay window, passes presses to the input being
 * edited and tells listeners about its frame. Inputs report when editing begins and ends, which
 * leads to show or hide. Both change the state at once and hand over to move, which posts the
 * "will" notifications immediately and the "did" ones after the animation time. The input is held
 * weakly, so one that has died counts as no keyboard. transition_ numbers the moves, so that an
 * overtaken one does not land.
 */
#include "platform/ui/keyboard.h"

#include <nlohmann/json.hpp>

#include "platform/base/sandbox.h"
#include "platform/base/text.h"
#include "platform/base/timer.h"
#include "platform/ui/label.h"
#include "platform/ui/overlay_window.h"
#include "platform/ui/screen.h"
#include "platform/ui/window.h"

namespace ui {
namespace {

constexpr WindowLevel kKeyboardLevel = kWindowLevelAlert + 50;
// The phone's keyboard animation curve (an undocumented value the notifications carry).
constexpr int kAnimationCurve = 7;
constexpr double kCandidateBarHeight = 42;
constexpr double kKeyGap = 6;
constexpr double kKeyHeight = 42;
constexpr const char* kTransitionName = "keyboard-transition";
const Color kKeyboardGrey = Color::fromRGB(209, 213, 219);

base::Json frameJson(const Rect& r) {
  return {{"x", r.origin.x}, {"y", r.origin.y}, {"width", r.size.width}, {"height", r.size.height}};
}

// The counterpart of frameJson, with the same four keys. A value that is no object gives nullopt,
// but a missing or non-numeric member counts as 0.
std::optional<Rect> frameFromJson(const base::Json& value) {
  if (!value.is_object()) return std::nullopt;
  auto number = [&](const char* key) {
    auto it = value.find(key);
    return it != value.end() && it->is_number() ? it->get<double>() : 0.0;
  };
  return Rect(number("x"), number("y"), number("width"), number("height"));
}

bool isPad(KeyboardType type) {
  return type == KeyboardType::NumberPad || type == KeyboardType::PhonePad ||
         type == KeyboardType::DecimalPad;
}

void keyTapped(const KeyboardKey& key) {
  auto& keyboard = Keyboard::shared();
  switch (key.role()) {
    case KeyboardKey::Role::Delete:
      keyboard.pressDelete();
      break;
    case KeyboardKey::Role::Return:
      keyboard.pressReturn();
      break;
    case KeyboardKey::Role::Space:
      keyboard.typeText(" ");
      break;
    case KeyboardKey::Role::Character:
      keyboard.typeText(key.typedText());
      break;
    case KeyboardKey::Role::Other:
      break;
  }
}

}  // namespace

QV_REGISTER_CLASS(KeyboardKey)

std::optional<KeyboardInfo> KeyboardInfo::from(const base::Notification& notification) {
  const base::Json& info = notification.userInfo();
  auto end = info.find(kKeyboardFrameEndUserInfoKey);
  // The end frame alone decides whether this is a keyboard notification; the other values fall
  // back to zero when absent.
  if (end == info.end()) return std::nullopt;
  KeyboardInfo result;
  result.endFrame = frameFromJson(*end).value_or(Rect{});
  if (auto begin = info.find(kKeyboardFrameBeginUserInfoKey); begin != info.end()) {
    result.beginFrame = frameFromJson(*begin).value_or(Rect{});
  }
  result.animationDuration = info.value(kKeyboardAnimationDurationUserInfoKey, 0.0);
  result.animationCurve = info.value(kKeyboardAnimationCurveUserInfoKey, 0);
  return result;
}

Keyboard& Keyboard::shared() {
  // Never deleted, so the delayed callbacks and scopes that reach for it find it alive even while
  // the program shuts down.
  static auto* keyboard = new Keyboard();
  return *keyboard;
}

void Keyboard::forgetStaleState() {
  // A fresh sandbox is a fresh run of the application: no keyboard is up.
  unsigned generation = base::Sandbox::generation();
  // The reset is lazy: it happens at the first call that notices a new generation, and later calls
  // return here.
  if (generation == generation_) return;
  generation_ = generation;
  // Pending landings go first, or one from the earlier run could post its notifications into the
  // new one.
  base::cancelPreviousPerformRequests(this);
  if (window_) window_->setHidden(true);
  window_.reset();
  keys_.reset();
  content_.reset();
  accessory_.reset();
  inputView_.reset();
  inputIdentity_ = nullptr;
  visible_ = false;
  frame_ = {};
  switchDepth_ = 0;
  hidePending_ = false;
}

bool Keyboard::isVisible() const {
  // Even a query must drop an earlier run's state before answering, hence the const_cast.
  const_cast<Keyboard*>(this)->forgetStaleState();
  // visible_ can still be true after the input has died, so both are checked.
  return visible_ && !inputView_.expired();
}

Rect Keyboard::frame() const { return isVisible() ? frame_ : Rect{}; }

TextInput* Keyboard::currentInput() const {
  if (!isVisible()) return nullptr;
  // inputView_ holds the input's editing view, so this gives nullptr when that view is not itself
  // a TextInput. The raw pointer owns nothing; callers lock inputView_ while they use it.
  return dynamic_cast<TextInput*>(inputView_.lock().get());
}

// ---- Keys ----

bool Keyboard::typeText(const std::string& text) {
  auto* input = currentInput();
  if (!input) return false;
  // Keeps the input alive through the loop, even if handling one character releases its last other
  // owner.
  auto keep = inputView_.lock();
  // Each code point is inserted on its own, as if typed: "你好" makes two insertions, and no
  // multi-byte character is split.
  for (const auto& character : base::codePoints(text)) input->insertText(character);
  return true;
}

bool Keyboard::pressDelete() {
  auto* input = currentInput();
  if (!input) return false;
  auto keep = inputView_.lock();
  input->deleteBackward();
  return true;
}

// The result tells whether an input was there to take the key, so a press ignored by a disabled
// key still answers true.
bool Keyboard::pressReturn() {
  auto* input = currentInput();
  if (!input) return false;
  // Like the phone's disabled key: nothing while the input is empty, when its traits enable the
  // key automatically.
  if (input->textInputTraits().enablesReturnKeyAutomatically && !input->hasText()) return true;
  return typeText("\n");
}

bool Keyboard::setMarkedText(const std::string& text) {
  auto* input = currentInput();
  if (!input) return false;
  auto keep = inputView_.lock();
  // An empty selection at the end of the marked text, counted in UTF-16 units: {2, 0} for "你好".
  input->setMarkedText(text, {base::utf16Length(text), 0});
  return true;
}

bool Keyboard::commitMarkedText(const std::string& text) {
  auto* input = currentInput();
  if (!input) return false;
  auto keep = inputView_.lock();
  // The whole text goes in with one insertText, unlike typeText, so a composed phrase is a single
  // insertion.
  input->insertText(text);
  return true;
}

std::string Keyboard::returnKeyTitle(ReturnKeyType type) {
  switch (type) {
    case ReturnKeyType::Go:
      return "前往";
    case ReturnKeyType::Google:
    case ReturnKeyType::Yahoo:
    case ReturnKeyType::Search:
      return "搜索";
    case ReturnKeyType::Join:
      return "加入";
    case ReturnKeyType::Next:
      return "下一项";
    case ReturnKeyType::Route:
      return "路线";
    case ReturnKeyType::Send:
      return "发送";
    case ReturnKeyType::Done:
      return "完成";
    case ReturnKeyType::EmergencyCall:
      return "紧急呼叫";
    case ReturnKeyType::Default:
      return "换行";
  }
  return "换行";
}

// ---- Showing and hiding ----

Keyboard::SwitchScope::SwitchScope() {
  auto& keyboard = Keyboard::shared();
  keyboard.forgetStaleState();
  // Inside a scope the end of editing only notes a hide. When focus goes from one field to
  // another, the first sets hidePending_, the second clears it, and the keyboard stays up without
  // hide notifications.
  ++keyboard.switchDepth_;
}

Keyboard::SwitchScope::~SwitchScope() {
  auto& keyboard = Keyboard::shared();
  // An inner scope leaves the decision to the outermost one, which hides only if no input has
  // begun editing since the hide was noted.
  if (--keyboard.switchDepth_ > 0 || !keyboard.hidePending_) return;
  keyboard.hidePending_ = false;
  keyboard.hide();
}

void Keyboard::inputDidBeginEditing(TextInput& input) {
  forgetStaleState();
  hidePending_ = false;
  show(input);
}

void Keyboard::inputDidEndEditing(TextInput& input) {
  forgetStaleState();
  // If another input has already taken the keyboard, the late end of the earlier one must not hide
  // it.
  if (inputView_.lock().get() != &input.editingView()) return;
  if (switchDepth_ > 0) {
    hidePending_ = true;
    return;
  }
  hide();
}

void Keyboard::inputWillGoAway(const View* input) {
  // Compared by address, because the weak pointer may already have expired when an input is on its
  // way out.
  if (!input || input != inputIdentity_) return;
  base::cancelPreviousPerformRequests(this, kTransitionName);
  // Besides the cancelling above, the new number makes any landing of an earlier move out of date.
  // This path closes the keyboard at once, without animation or notifications.
  ++transition_;
  visible_ = false;
  frame_ = {};
  inputView_.reset();
  inputIdentity_ = nullptr;
  if (window_) window_->setHidden(true);
  if (content_) content_->removeFromSuperview();
  if (accessory_) accessory_->removeFromSuperview();
  window_.reset();
  keys_.reset();
  content_.reset();
  accessory_.reset();
}

std::shared_ptr<Window> Keyboard::window() const { return window_; }

void Keyboard::reloadInputViews() {
  // Showing the same input again fetches its input and accessory views anew and announces the move
  // from the present frame.
  if (auto* input = currentInput()) show(*input);
}

std::shared_ptr<View> Keyboard::buildKeys(const TextInputTraits& traits) {
  Rect screen = Screen::main().bounds();
  auto keys =
      View::create({0, 0, screen.width(),
                    isPad(traits.keyboardType) ? kPadKeyboardHeight : kLetterKeyboardHeight});
  keys->setBackgroundColor(kKeyboardGrey);
  auto add = [&](std::shared_ptr<KeyboardKey> key, const Rect& frame) {
    key->setFrame(frame);
    keys->addSubview(key);
  };
  double width = screen.width();
  if (isPad(traits.keyboardType)) {
    double keyWidth = width / 3, keyHeight = kPadKeyboardHeight / 4;
    const char* digits[] = {"1", "2", "3", "4", "5", "6", "7", "8", "9"};
    // The digits fill rows of three: i = 5, the digit 6, goes to column 2 of row 1, counted from
    // 0.
    for (int i = 0; i < 9; ++i) {
      add(KeyboardKey::create(digits[i], KeyboardKey::Role::Character, digits[i]),
          {keyWidth * (i % 3), keyHeight * (i / 3), keyWidth, keyHeight});
    }
    // The bottom left cell depends on the pad: a point, a key that types "+", or nothing on the
    // plain number pad.
    if (traits.keyboardType == KeyboardType::DecimalPad) {
      add(KeyboardKey::create(".", KeyboardKey::Role::Character, "."),
          {0, keyHeight * 3, keyWidth, keyHeight});
    } else if (traits.keyboardType == KeyboardType::PhonePad) {
      add(KeyboardKey::create("+*#", KeyboardKey::Role::Character, "+"),
          {0, keyHeight * 3, keyWidth, keyHeight});
    }
    add(KeyboardKey::create("0", KeyboardKey::Role::Character, "0"),
        {keyWidth, keyHeight * 3, keyWidth, keyHeight});
    add(KeyboardKey::create("⌫", KeyboardKey::Role::Delete),
        {keyWidth * 2, keyHeight * 3, keyWidth, keyHeight});
    return keys;
  }
  const char* rows[] = {"qwertyuiop", "asdfghjkl", "zxcvbnm"};
  // Ten keys with gaps between them and at both edges need eleven gaps: a screen 375 wide leaves
  // (375 - 66) / 10 = 30.9 for each key.
  double keyWidth = (width - kKeyGap * 11) / 10;
  for (int r = 0; r < 3; ++r) {
    std::string row = rows[r];
    // Shorter rows keep the key width and are centred: nine keys take 326.1 of 375, so the row
    // starts at 24.45.
    double rowWidth = double(row.size()) * keyWidth + double(row.size() - 1) * kKeyGap;
    double x = (width - rowWidth) / 2;
    // The top 42 points stay free of keys, so the letter rows start at 48, 96 and 144, and the
    // bottom row at 192.
    double y = kCandidateBarHeight + kKeyGap + r * (kKeyHeight + kKeyGap);
    for (char c : row) {
      std::string letter(1, c);
      add(KeyboardKey::create(letter, KeyboardKey::Role::Character, letter),
          {x, y, keyWidth, kKeyHeight});
      x += keyWidth + kKeyGap;
    }
    // The seven centred letters leave room for a wider key at the right edge of the last row.
    if (r == 2) {
      add(KeyboardKey::create("⌫", KeyboardKey::Role::Delete),
          {width - kKeyGap - keyWidth * 1.4, y, keyWidth * 1.4, kKeyHeight});
    }
  }
  double y = kCandidateBarHeight + kKeyGap + 3 * (kKeyHeight + kKeyGap);
  double side = keyWidth * 2.4;
  add(KeyboardKey::create("123", KeyboardKey::Role::Other), {kKeyGap, y, side, kKeyHeight});
  // Space takes what the two side keys and four gaps leave: at 375 wide, 375 - 148.32 - 24 =
  // 202.68.
  add(KeyboardKey::create("空格", KeyboardKey::Role::Space),
      {kKeyGap * 2 + side, y, width - side * 2 - kKeyGap * 4, kKeyHeight});
  add(KeyboardKey::create(returnKeyTitle(traits.returnKeyType), KeyboardKey::Role::Return),
      {width - kKeyGap - side, y, side, kKeyHeight});
  return keys;
}

void Keyboard::show(TextInput& input) {
  Rect screen = Screen::main().bounds();
  if (!window_ || window_->isStale()) window_ = OverlayWindow::create(kKeyboardLevel);
  // The views of the previous showing come out first, since this input may bring different ones or
  // none.
  if (content_) content_->removeFromSuperview();
  if (accessory_) accessory_->removeFromSuperview();
  content_ = input.inputView();
  // An input's own view replaces the keys. Otherwise they are built anew, because layout and
  // return title follow this input's traits.
  if (!content_) content_ = keys_ = buildKeys(input.textInputTraits());
  accessory_ = input.inputAccessoryView();
  double contentHeight = content_->frame().height();
  double accessoryHeight = accessory_ ? accessory_->frame().height() : 0;
  double height = contentHeight + accessoryHeight;
  Rect end{0, screen.maxY() - height, screen.width(), height};
  // A keyboard already up moves from its present frame, so a change of height is announced as
  // such; a hidden one starts just below the screen.
  Rect begin = visible_ ? frame_ : Rect(0, screen.maxY(), screen.width(), height);
  inputView_ = input.editingView().sharedFromThis();
  inputIdentity_ = &input.editingView();
  // Set before move posts anything, so listeners that ask for isVisible or frame get the new
  // state.
  visible_ = true;
  frame_ = end;
  // The window takes its final place at once; the begin frame serves only the notifications.
  window_->setFrame(end);
  if (accessory_) {
    accessory_->setFrame({0, 0, screen.width(), accessoryHeight});
    window_->addSubview(accessory_);
  }
  // The accessory sits on top and pushes the content down by its height; without one the content
  // starts at 0.
  content_->setFrame({0, accessoryHeight, screen.width(), contentHeight});
  window_->addSubview(content_);
  window_->setHidden(false);
  window_->layoutIfNeeded();

  move(kKeyboardWillShowNotification, kKeyboardDidShowNotification, begin, end);
}

void Keyboard::hide() {
  if (!visible_) return;
  Rect begin = frame_;
  Rect end{begin.minX(), Screen::main().bounds().maxY(), begin.width(), begin.height()};
  // The keyboard counts as hidden from here on, though its window and views stay until the move
  // has landed.
  visible_ = false;
  frame_ = {};
  inputView_.reset();
  inputIdentity_ = nullptr;
  move(kKeyboardWillHideNotification, kKeyboardDidHideNotification, begin, end, [this] {
    // Down: the window goes until the keyboard is needed again; the input's own views may go
    // to another input next.
    if (window_) window_->setHidden(true);
    if (content_) content_->removeFromSuperview();
    if (accessory_) accessory_->removeFromSuperview();
    window_.reset();
    keys_.reset();
    content_.reset();
    accessory_.reset();
  });
}

void Keyboard::move(const char* willName, const char* didName, const Rect& begin, const Rect& end,
                    std::function<void()> landed) {
  post(kKeyboardWillChangeFrameNotification, begin, end);
  post(willName, begin, end);
  // The callback keeps this number and compares it when it fires; a later move or inputWillGoAway
  // will have raised transition_ by then.
  unsigned long transition = ++transition_;
  base::cancelPreviousPerformRequests(this, kTransitionName);
  base::performAfterDelay(
      this, kAnimationDuration,
      [this, transition, didName, begin, end, landed = std::move(landed)] {
        // A newer move has taken over.
        if (transition != transition_) return;
        // Runs before the "did" notifications, so after a hide their listeners find the window
        // already released.
        if (landed) landed();
        post(kKeyboardDidChangeFrameNotification, begin, end);
        post(didName, begin, end);
      },
      kTransitionName);
}

// Writes the keys that KeyboardInfo::from reads, so the two must change together. The duration
// sent is the delay move waits, which lets a listener's animation end about when the "did"
// notification comes.
void Keyboard::post(const char* name, const Rect& begin, const Rect& end) {
  base::NotificationCenter::defaultCenter().post(
      name, nullptr,
      base::Json{{kKeyboardFrameBeginUserInfoKey, frameJson(begin)},
                 {kKeyboardFrameEndUserInfoKey, frameJson(end)},
                 {kKeyboardAnimationDurationUserInfoKey, kAnimationDuration},
                 {kKeyboardAnimationCurveUserInfoKey, kAnimationCurve}});
}

// ---- Keys ----

std::shared_ptr<KeyboardKey> KeyboardKey::create(const std::string& title, Role role,
                                                 const std::string& types) {
  auto key = makeView<KeyboardKey>(Rect{});
  key->role_ = role;
  key->types_ = types;
  // title_ exists by now because initWithFrame has run inside makeView. The frame is still empty;
  // buildKeys sets it.
  key->title_->setText(title);
  return key;
}

void KeyboardKey::initWithFrame(const Rect& frame) {
  Control::initWithFrame(frame);
  setBackgroundColor(Color::white());
  layer()->setCornerRadius(5);
  title_ = Label::create();
  title_->setFont(Font::systemFont(18));
  title_->setTextAlignment(TextAlignment::Center);
  addSubview(title_);
  // The handler holds the key weakly, as a strong pointer stored in the key's own targets would
  // keep it alive for good. Locking it for the call keeps the key valid even if the tap causes the
  // keys to be rebuilt.
  addTarget(
      this,
      [weak = weakSelf()](Control&, const Event*) {
        if (auto self = weak.lock()) keyTapped(*self);
      },
      ControlEvent::TouchUpInside);
}

std::optional<std::string> KeyboardKey::displayedText() const { return title_->text(); }

void KeyboardKey::layoutSubviews() { title_->setFrame(bounds()); }

}  // namespace ui
