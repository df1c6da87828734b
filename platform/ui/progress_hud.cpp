/*
 * Keeps a single overlay for the whole application in one state object, which each static method
 * reaches through hud(). The show methods end in present, which builds the window and its views if
 * there are none, takes over the mask, lays everything out and fades the panel in; image overlays
 * then schedule their own dismissal. dismiss fades out, and once that has ended the views are
 * thrown away while the settings stay. Calls that come while a fade or a delay is running are told
 * apart by the visible flag, a count of presentations and one named delayed request.
 */
#include "platform/ui/progress_hud.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "platform/base/sandbox.h"
#include "platform/base/timer.h"
#include "platform/ui/activity_indicator_view.h"
#include "platform/ui/gesture_recognizers.h"
#include "platform/ui/graphics_context.h"
#include "platform/ui/image_view.h"
#include "platform/ui/keyboard.h"
#include "platform/ui/label.h"
#include "platform/ui/overlay_window.h"
#include "platform/ui/progress_ring_view.h"
#include "platform/ui/screen.h"

namespace ui {
namespace {

// Above the alert level, so that the overlay also covers an alert that is on screen.
constexpr WindowLevel kHUDLevel = kWindowLevelAlert + 100;
constexpr double kHudPadding = 16;
constexpr double kTopSize = 36;
constexpr double kMaximumTextWidth = 200;
// The delayed dismissal is scheduled and cancelled under this one name; with a different name in
// either place an old timer would survive and close a newer overlay.
constexpr const char* kDismissName = "progress-hud-dismiss";

enum class Glyph { Success, Error, Info };

// The drawn success, error and info marks (used when the application set no image).
class ProgressHUDGlyph : public View {
  QV_CLASS(ProgressHUDGlyph, View)

 public:
  Glyph glyph = Glyph::Success;
  Color colour = Color::white();

 protected:
  void drawRect(const Rect&) override {
    auto* context = GraphicsContext::current();
    if (!context) return;
    // The stroke is 2.5 wide and reaches 1.25 to either side of its path, so an inset of 2 keeps
    // the outline from being cut at the view's edge.
    Rect b = bounds().insetBy(2, 2);
    context->setStrokeColor(colour);
    context->setFillColor(colour);
    context->setLineWidth(2.5);
    context->setLineCap(LineCap::Round);
    context->setLineJoin(LineJoin::Round);
    context->beginPath();
    switch (glyph) {
      case Glyph::Success:
        // In the 28 by 28 view the inset box is 24 by 24 at (2, 2), so the tick runs from (4.4,
        // 14) down to (11.6, 22.4) and up to (24.8, 5.6).
        context->moveTo({b.minX() + b.width() * 0.1, b.midY()});
        context->lineTo({b.minX() + b.width() * 0.4, b.maxY() - b.height() * 0.15});
        context->lineTo({b.maxX() - b.width() * 0.05, b.minY() + b.height() * 0.15});
        break;
      case Glyph::Error:
        context->moveTo({b.minX() + 4, b.minY() + 4});
        context->lineTo({b.maxX() - 4, b.maxY() - 4});
        context->moveTo({b.maxX() - 4, b.minY() + 4});
        context->lineTo({b.minX() + 4, b.maxY() - 4});
        break;
      case Glyph::Info:
        context->addEllipse(b);
        context->strokePath();
        // The dot spans y 8 to 11 and the bar y 13 to 20 in the 28-point view, which leaves 6
        // points to the circle above and below. Both are filled and the circle is already stroked,
        // hence the return before the shared strokePath.
        context->fillEllipse({b.midX() - 1.5, b.minY() + 6, 3, 3});
        context->fillRect({b.midX() - 1.25, b.minY() + 11, 2.5, b.height() - 17});
        return;
    }
    context->strokePath();
  }
};

// The backdrop of the gradient mask: darker towards the edges.
class ProgressHUDBackdrop : public View {
  QV_CLASS(ProgressHUDBackdrop, View)

 public:
  bool gradient = false;

 protected:
  void drawRect(const Rect&) override {
    // Without the gradient it draws nothing and asks for no context, so that the renderer
    // fades it in and out without redrawing the screen beneath.
    if (!gradient) return;
    auto* context = GraphicsContext::current();
    if (!context) return;
    Rect b = bounds();
    double reach = std::hypot(b.width(), b.height()) / 2;
    for (int ring = 0; ring < 16; ++ring) {
      double r = reach * (16 - ring) / 16;
      context->setFillColor(Color::black().withAlpha(0.04));
      context->fillEllipse({b.midX() - r, b.midY() - r, 2 * r, 2 * r});
    }
  }
};

// What the setters write. It outlives each overlay, because the end of a fade-out copies it into
// the fresh state; only resetDefaults or a new sandbox generation brings these values back.
struct Settings {
  ProgressHUDStyle style = ProgressHUDStyle::Light;
  ProgressHUDMaskType mask = ProgressHUDMaskType::None;
  double minimumDismiss = 5.0;
  // Infinity means no upper limit on the time an image overlay stays.
  double maximumDismiss = std::numeric_limits<double>::infinity();
  double fadeIn = 0.15;
  double fadeOut = 0.15;
  Font font = Font::systemFont(15);
  Size minimumSize{100, 100};
  std::shared_ptr<Image> success, error, info;
  std::optional<Color> panelColor;
  std::optional<Color> backdropColor;
  std::function<void()> tapHandler;
};

// The view pointers are set together by build and are null before the first overlay and again
// after a finished fade-out, so a non-null window stands for all of them.
struct HUD {
  Settings settings;
  std::shared_ptr<OverlayWindow> window;
  std::shared_ptr<ProgressHUDBackdrop> backdrop;
  std::shared_ptr<View> panel;
  std::shared_ptr<ActivityIndicatorView> spinner;
  std::shared_ptr<ProgressRingView> ring;
  std::shared_ptr<ImageView> image;
  std::shared_ptr<ProgressHUDGlyph> glyph;
  std::shared_ptr<Label> label;
  ProgressHUDContent content = ProgressHUDContent::Spinner;
  // The mask of the latest show; re-layouts keep it.
  ProgressHUDMaskType mask = ProgressHUDMaskType::None;
  std::optional<std::string> status;
  bool visible = false;
  unsigned long showing = 0;  // counts presentations, so a stale fade-out leaves a new one be
  unsigned generation = 0;
};

// The state is allocated once and never freed, so its address is stable and can serve as the key
// of the delayed requests. Call this anew in a callback instead of keeping values from it, since
// its contents may have been replaced.
HUD& hud() {
  static auto* state = new HUD();
  // A fresh sandbox is a fresh run of the application: nothing shows, defaults are back.
  if (state->generation != base::Sandbox::generation()) {
    // Has to come before the reset: a dismissal left over from the previous run would otherwise
    // close an overlay of the new one.
    base::cancelPreviousPerformRequests(state);
    if (state->window) state->window->setHidden(true);
    *state = HUD{};
    // The reset put this back to 0; without storing the current generation the next call would see
    // a difference and wipe the state again.
    state->generation = base::Sandbox::generation();
  }
  return *state;
}

Color foreground(const Settings& s) {
  return s.style == ProgressHUDStyle::Dark ? Color::white() : Color::black();
}

void build(HUD& h) {
  h.window = OverlayWindow::create(kHUDLevel);
  h.backdrop = makeView<ProgressHUDBackdrop>(h.window->bounds());
  h.window->addSubview(h.backdrop);
  // Reads the handler at the tap, so a handler set later (or a rebuilt overlay) still answers.
  h.window->addGestureRecognizer(TapGestureRecognizer::create([](GestureRecognizer& tap) {
    if (tap.state() != GestureRecognizerState::Ended) return;
    // A copy, so that a handler which replaces or removes itself through setTapHandler does not
    // destroy the function that is still running. The visible check below makes taps during the
    // fade-out do nothing.
    auto handler = hud().settings.tapHandler;
    if (handler && hud().visible) handler();
  }));
  h.panel = View::create();
  h.panel->layer()->setCornerRadius(14);
  h.panel->setClipsToBounds(true);
  // Added after the backdrop, so the panel lies above it.
  h.window->addSubview(h.panel);
  h.spinner = ActivityIndicatorView::create(ActivityIndicatorStyle::WhiteLarge);
  h.ring = ProgressRingView::create({0, 0, kTopSize, kTopSize});
  h.image = ImageView::create(Rect{0, 0, kTopSize, kTopSize});
  h.image->setContentMode(ContentMode::ScaleAspectFit);
  h.glyph = makeView<ProgressHUDGlyph>(Rect{0, 0, 28, 28});
  h.glyph->setOpaque(false);
  h.label = Label::create();
  h.label->setNumberOfLines(0);
  h.label->setTextAlignment(TextAlignment::Center);
  // All five live in the panel for as long as it exists; layOut decides which of them are hidden.
  for (auto view :
       std::vector<std::shared_ptr<View>>{h.spinner, h.ring, h.image, h.glyph, h.label}) {
    h.panel->addSubview(view);
  }
}

// Works out the whole look again from the settings, the kept mask, the content and the status. It
// needs the views, so build must have run. Setters don't call it: a changed colour or font reaches
// an overlay on screen only with the next present or setStatus.
void layOut(HUD& h) {
  const Settings& s = h.settings;
  Color ink = foreground(s);
  h.panel->setBackgroundColor(s.panelColor.value_or(s.style == ProgressHUDStyle::Dark
                                                        ? Color::black().withAlpha(0.8)
                                                        : Color::fromWhite(0.95, 0.95)));
  h.spinner->setColor(ink);
  h.ring->setProgressTintColor(ink);
  h.ring->setTrackTintColor(ink.withAlpha(0.2));
  // Template images (the application's icons) take the text's colour, not the tint's blue.
  h.image->setTintColor(ink);
  h.glyph->colour = ink;
  h.glyph->setNeedsDisplay();
  h.label->setFont(s.font);
  h.label->setTextColor(ink);
  h.label->setText(h.status);

  // Backdrop and touches by the mask.
  const ProgressHUDMaskType mask = h.mask;
  h.window->setPassesTouchesThrough(mask == ProgressHUDMaskType::None);
  h.backdrop->setHidden(mask == ProgressHUDMaskType::None);
  // Marked for display only when its drawing changes: marked, it is faded through a group of
  // its whole size until drawn again.
  const bool gradient = mask == ProgressHUDMaskType::Gradient;
  if (h.backdrop->gradient != gradient) {
    h.backdrop->gradient = gradient;
    h.backdrop->setNeedsDisplay();
  }
  h.backdrop->setBackgroundColor(
      mask == ProgressHUDMaskType::Black
          ? std::optional<Color>(s.backdropColor.value_or(Color::black().withAlpha(0.5)))
          : std::optional<Color>(Color::clear()));
  h.panel->setUserInteractionEnabled(mask != ProgressHUDMaskType::None);

  // Stays zero without a status or with an empty one; the panel then reserves neither the text nor
  // the 8-point gap, and the label is hidden. Rounding up keeps a fractional size from cutting the
  // text.
  Size text{};
  if (h.status && !h.status->empty()) {
    Size fit = h.label->sizeThatFits({kMaximumTextWidth, 0});
    text = {std::ceil(fit.width), std::ceil(fit.height)};
  }
  // A text of 120 by 18 with the default minimum gives a width of 120 + 32 = 152. The height would
  // be 16 + 36 + 8 + 18 + 16 = 94, so the minimum of 100 wins.
  double width = std::max(s.minimumSize.width, std::max(kTopSize, text.width) + 2 * kHudPadding);
  double height =
      std::max(s.minimumSize.height,
               kHudPadding + kTopSize + (text.height > 0 ? 8 + text.height : 0) + kHudPadding);
  // In the middle of what the keyboard leaves free.
  Rect screen = Screen::main().bounds();
  // With a screen 800 high and a keyboard of 300, 500 are free and a panel 100 high starts at y
  // 200.
  double free = screen.height() - Keyboard::shared().frame().height();
  h.panel->setFrame({(screen.width() - width) / 2, (free - height) / 2, width, height});
  double contentHeight = kTopSize + (text.height > 0 ? 8 + text.height : 0);
  // Centres mark and text as one block, which matters when the minimum height leaves spare room:
  // in a panel 100 high with 18 of text the block is 62, so it starts at 19 and the text at 63.
  double top = (height - contentHeight) / 2;
  Point topCentre{width / 2, top + kTopSize / 2};
  h.spinner->setCenter(topCentre);
  h.ring->setCenter(topCentre);
  h.image->setCenter(topCentre);
  h.glyph->setCenter(topCentre);
  h.label->setFrame({(width - text.width) / 2, top + kTopSize + 8, text.width, text.height});
  h.label->setHidden(text.height <= 0);

  bool spinner = h.content == ProgressHUDContent::Spinner;
  spinner ? h.spinner->startAnimating() : h.spinner->stopAnimating();
  h.spinner->setHidden(!spinner);
  h.ring->setHidden(h.content != ProgressHUDContent::Progress);
  bool image = h.content == ProgressHUDContent::Image;
  h.image->setHidden(!image || !h.image->image());
  // With image content exactly one of the two shows: the image if there is one, otherwise the
  // drawn glyph.
  h.glyph->setHidden(!image || h.image->image());
}

// The clear mask's backdrop only takes touches: fading what shows nothing would draw the whole
// screen under it again in every frame of the fade.
std::shared_ptr<View> fadingBackdrop(const HUD& h) {
  const bool shows = h.mask == ProgressHUDMaskType::Black || h.mask == ProgressHUDMaskType::Gradient;
  return shows ? h.backdrop : nullptr;
}

// The common end of the show methods. An overlay already on screen gets its new content in place
// without a second fade; one that is fading out counts as not visible and fades in again from zero
// with the same views.
void present(ProgressHUDContent content, std::optional<std::string> status) {
  HUD& h = hud();
  if (!h.window) build(h);
  // Drops the timer of an earlier image overlay, which would otherwise close this one, for example
  // a spinner shown right after a success.
  base::cancelPreviousPerformRequests(&h, kDismissName);
  h.content = content;
  h.status = std::move(status);
  h.mask = h.settings.mask;
  layOut(h);
  // Counted even when nothing has to fade in, so that the completion of an earlier fade-out no
  // longer matches.
  ++h.showing;
  if (!h.visible) {
    h.visible = true;
    h.window->setHidden(false);
    h.panel->setAlpha(0);
    auto panel = h.panel;
    auto backdrop = fadingBackdrop(h);
    // A backdrop that doesn't fade gets full alpha at once, because dismiss may have left it at 0.
    h.backdrop->setAlpha(backdrop ? 0 : 1);
    View::animate(h.settings.fadeIn, 0, AnimationOption::AllowUserInteraction, [panel, backdrop] {
      panel->setAlpha(1);
      if (backdrop) backdrop->setAlpha(1);
    });
  }
}

// Builds first, since the image and glyph must be set before present lays them out. A null image
// selects the glyph.
void presentImage(std::shared_ptr<Image> image, Glyph glyph, std::optional<std::string> status) {
  HUD& h = hud();
  if (!h.window) build(h);
  h.image->setImage(std::move(image));
  h.glyph->glyph = glyph;
  // Copied before the status is moved away, as the display time is worked out from it afterwards.
  std::string text = status.value_or("");
  present(ProgressHUDContent::Image, std::move(status));
  // Must follow present, which cancels pending dismissals and sets the visible flag that
  // dismissWithDelay requires.
  ProgressHUD::dismissWithDelay(ProgressHUD::displayDurationForString(text));
}

}  // namespace

void ProgressHUD::show() { present(ProgressHUDContent::Spinner, std::nullopt); }

void ProgressHUD::showWithStatus(std::optional<std::string> status) {
  present(ProgressHUDContent::Spinner, std::move(status));
}

void ProgressHUD::showProgress(double progress, std::optional<std::string> status) {
  HUD& h = hud();
  if (!h.window) build(h);
  // Clamping keeps a negative value from turning the ring into its failure mark: -0.2 shows as 0
  // and 1.3 as 1. A full ring does not end the overlay.
  h.ring->setProgress(std::clamp(progress, 0.0, 1.0));
  present(ProgressHUDContent::Progress, std::move(status));
}

void ProgressHUD::showSuccessWithStatus(std::optional<std::string> status) {
  presentImage(hud().settings.success, Glyph::Success, std::move(status));
}

void ProgressHUD::showErrorWithStatus(std::optional<std::string> status) {
  presentImage(hud().settings.error, Glyph::Error, std::move(status));
}

void ProgressHUD::showInfoWithStatus(std::optional<std::string> status) {
  presentImage(hud().settings.info, Glyph::Info, std::move(status));
}

void ProgressHUD::showImage(std::shared_ptr<Image> image, std::optional<std::string> status) {
  // With a null image the drawn info mark appears.
  presentImage(std::move(image), Glyph::Info, std::move(status));
}

// Does nothing unless an overlay is visible. A pending dismissal keeps its time, so a longer text
// does not extend an image overlay's stay.
void ProgressHUD::setStatus(std::optional<std::string> status) {
  HUD& h = hud();
  if (!h.visible) return;
  h.status = std::move(status);
  layOut(h);
}

// The visible flag falls before the fade starts, so isVisible, status and panel report the overlay
// as gone while it is still fading. A second call in that time returns early.
void ProgressHUD::dismiss() {
  HUD& h = hud();
  base::cancelPreviousPerformRequests(&h, kDismissName);
  if (!h.visible) return;
  h.visible = false;
  unsigned long showing = h.showing;
  auto panel = h.panel;
  auto backdrop = fadingBackdrop(h);
  // Gone at once for touches, as a faded one is.
  if (!backdrop) h.backdrop->setAlpha(0);
  View::animate(
      h.settings.fadeOut, 0, AnimationOption::AllowUserInteraction,
      [panel, backdrop] {
        panel->setAlpha(0);
        if (backdrop) backdrop->setAlpha(0);
      },
      [showing](bool) {
        HUD& state = hud();
        // Shown again meanwhile: that presentation stays.
        if (state.visible || state.showing != showing || !state.window) return;
        // Gone: the panel and its window are made again for the next overlay.
        state.window->setHidden(true);
        state.spinner->stopAnimating();
        // Settings, count and generation are carried over the reset. Without the generation the
        // next hud() call would take this for a new run and lose the settings; without the count,
        // numbers of past presentations would come round again.
        Settings settings = state.settings;
        unsigned long presentations = state.showing;
        unsigned generation = state.generation;
        state = HUD{};
        state.settings = settings;
        state.showing = presentations;
        state.generation = generation;
      });
}

// The latest call wins, as it replaces a dismissal already pending. Negative delays count as 0,
// and without a visible overlay nothing is scheduled.
void ProgressHUD::dismissWithDelay(double seconds) {
  HUD& h = hud();
  base::cancelPreviousPerformRequests(&h, kDismissName);
  if (!h.visible) return;
  base::performAfterDelay(
      &h, std::max(0.0, seconds), [] { ProgressHUD::dismiss(); }, kDismissName);
}

bool ProgressHUD::isVisible() { return hud().visible; }

std::optional<std::string> ProgressHUD::status() {
  HUD& h = hud();
  return h.visible ? h.status : std::nullopt;
}

// Keeps its last value during a fade-out and is Spinner once the state is reset, so ask isVisible
// as well before relying on it.
ProgressHUDContent ProgressHUD::content() { return hud().content; }

std::shared_ptr<View> ProgressHUD::panel() {
  HUD& h = hud();
  return h.visible ? h.panel : nullptr;
}

// Four characters give 0.74 s, raised to the default minimum of 5; the text begins to count above
// 75 characters, and 100 give 6.5 s. The maximum is applied last and wins over a larger minimum.
// Length is in UTF-16 units, so most emoji count as two or more.
double ProgressHUD::displayDurationForString(const std::string& text) {
  const Settings& s = hud().settings;
  double length = double(utf16Length(text));
  return std::min(std::max(length * 0.06 + 0.5, s.minimumDismiss), s.maximumDismiss);
}

void ProgressHUD::setDefaultStyle(ProgressHUDStyle style) { hud().settings.style = style; }
// Read only by present, so an overlay on screen keeps its mask even through setStatus.
void ProgressHUD::setDefaultMaskType(ProgressHUDMaskType mask) { hud().settings.mask = mask; }
void ProgressHUD::setMinimumDismissTimeInterval(double seconds) {
  hud().settings.minimumDismiss = std::max(0.0, seconds);
}
void ProgressHUD::setMaximumDismissTimeInterval(double seconds) {
  hud().settings.maximumDismiss = std::max(0.0, seconds);
}
// Both fade times are read when the fade in question starts, so a new fade-out time also holds for
// an overlay already showing.
void ProgressHUD::setFadeInAnimationDuration(double seconds) { hud().settings.fadeIn = seconds; }
void ProgressHUD::setFadeOutAnimationDuration(double seconds) { hud().settings.fadeOut = seconds; }
void ProgressHUD::setFont(const Font& font) { hud().settings.font = font; }
void ProgressHUD::setMinimumSize(const Size& size) { hud().settings.minimumSize = size; }
void ProgressHUD::setSuccessImage(std::shared_ptr<Image> image) {
  hud().settings.success = std::move(image);
}
void ProgressHUD::setErrorImage(std::shared_ptr<Image> image) {
  hud().settings.error = std::move(image);
}
void ProgressHUD::setInfoImage(std::shared_ptr<Image> image) {
  hud().settings.info = std::move(image);
}
void ProgressHUD::setPanelColor(std::optional<Color> color) { hud().settings.panelColor = color; }
void ProgressHUD::setBackdropColor(std::optional<Color> color) {
  hud().settings.backdropColor = color;
}
void ProgressHUD::setTapHandler(std::function<void()> handler) {
  hud().settings.tapHandler = std::move(handler);
}
// Also removes the images, the colours and the tap handler. The overlay on screen is not laid out
// again by this.
void ProgressHUD::resetDefaults() { hud().settings = Settings{}; }

}  // namespace ui
