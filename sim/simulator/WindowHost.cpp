/*
 * Paints the renderer's picture into a GTK drawing area and turns the window's mouse, wheel, key
 * and input-method signals into touches, scrolling and typing. A display change sets
 * frameRequested_ and starts a tick callback, which steps the display links and calls renderFrame;
 * that draws into surface_ and queues the changed rectangle, and GTK then calls draw, which paints
 * surface_ and clears frameUnshown_. The two await calls run the main loop until those flags and
 * renders_ say the picture was shown. Once the window is destroyed, area_ is null, and redrawing
 * and waiting test it for that.
 */
#include "sim/simulator/WindowHost.h"

#include <cairo.h>
#include <gtk/gtk.h>

#include <cmath>

#include "platform/base/run_loop.h"
#include "platform/device/services.h"
#include "platform/ui/display_changes.h"
#include "platform/ui/display_link.h"
#include "platform/ui/event_dispatcher.h"
#include "platform/ui/graphics_context.h"
#include "platform/ui/image.h"
#include "platform/ui/image_bitmap.h"
#include "platform/ui/keyboard.h"
#include "platform/ui/renderer.h"
#include "platform/ui/screen.h"
#include "platform/ui/scroll_view.h"
#include "platform/ui/window.h"
#include "sim/simulator/FrameSync.h"
#include "sim/simulator/IntakeMenu.h"
#include "tests/support/ui/view_driver.h"

namespace sim {
namespace {

// The finger the mouse plays.
constexpr int kMouseFinger = 0;
// Points a wheel notch scrolls.
constexpr double kPointsPerNotch = 40;

WindowHost& host(gpointer data) { return *static_cast<WindowHost*>(data); }

// The innermost scroll view under a screen point that can still move by `delta`.
std::shared_ptr<ui::ScrollView> scrollViewAt(const ui::Point& point, const ui::Point& delta) {
  // Front to back, so that a window lying over another gets the wheel first.
  for (auto& window : ui::Window::windowsFrontToBack()) {
    if (!window->frame().contains(point)) continue;
    const ui::Point inWindow{point.x - window->frame().origin.x,
                             point.y - window->frame().origin.y};
    auto hit = window->hitTest(inWindow, nullptr);
    // From the hit view outwards, so an inner scroll view at its limit hands the wheel on to the
    // one around it.
    for (auto view = hit; view; view = view->superview()) {
      auto scroll = std::dynamic_pointer_cast<ui::ScrollView>(view);
      if (!scroll || !scroll->isScrollEnabled()) continue;
      const ui::Point from = scroll->contentOffset();
      // A clamped target equal to the present offset means the view cannot move that way.
      const ui::Point to = scroll->clampedContentOffset({from.x + delta.x, from.y + delta.y});
      if (to.x != from.x || to.y != from.y) return scroll;
    }
    // A window whose hit test finds no view lets the point through to the window behind it.
    if (hit) return nullptr;  // the front window took the point
  }
  return nullptr;
}

gboolean onScroll(GtkWidget*, GdkEventScroll* event, gpointer data) {
  double dx = 0, dy = 0;
  // Smooth events carry fractional deltas of their own; the four plain directions count as one
  // whole notch, with down and right positive as in GDK.
  switch (event->direction) {
    case GDK_SCROLL_SMOOTH:
      dx = event->delta_x;
      dy = event->delta_y;
      break;
    case GDK_SCROLL_UP:
      dy = -1;
      break;
    case GDK_SCROLL_DOWN:
      dy = 1;
      break;
    case GDK_SCROLL_LEFT:
      dx = -1;
      break;
    case GDK_SCROLL_RIGHT:
      dx = 1;
      break;
  }
  host(data).scrolled(event->x, event->y, dx, dy);
  return TRUE;
}

}  // namespace

WindowHost::WindowHost(double scale) : scale_(scale) {
  const device::ScreenSize size = device::Services::profile().screenSize;
  window_ = gtk_window_new(GTK_WINDOW_TOPLEVEL);
  gtk_window_set_title(GTK_WINDOW(window_), "Quorvane Dealer");
  // The size request on the drawing area below, not the person, decides how large the window is.
  gtk_window_set_resizable(GTK_WINDOW(window_), FALSE);
  GtkWidget* column = gtk_box_new(GTK_ORIENTATION_VERTICAL, 0);
  gtk_box_pack_start(GTK_BOX(column), makeIntakeMenuBar(GTK_WINDOW(window_)), FALSE, FALSE, 0);
  area_ = gtk_drawing_area_new();
  gtk_widget_set_size_request(area_, static_cast<int>(size.width), static_cast<int>(size.height));
  // A drawing area hears of buttons, motion and scrolling only when its event mask asks for them.
  // Motion is asked for only while the first button is held, since a finger that is not down has
  // no moves.
  gtk_widget_add_events(area_, GDK_BUTTON_PRESS_MASK | GDK_BUTTON_RELEASE_MASK |
                                   GDK_BUTTON1_MOTION_MASK | GDK_SCROLL_MASK |
                                   GDK_SMOOTH_SCROLL_MASK);
  gtk_box_pack_start(GTK_BOX(column), area_, TRUE, TRUE, 0);
  gtk_container_add(GTK_CONTAINER(window_), column);

  // The plus sign turns the captureless lambda into a plain function pointer, which G_CALLBACK can
  // cast; the host travels as the user data instead.
  g_signal_connect(area_, "draw", G_CALLBACK(+[](GtkWidget*, cairo_t* cr, gpointer data) {
                     host(data).draw(cr);
                     return TRUE;
                   }),
                   this);
  g_signal_connect(area_, "button-press-event",
                   G_CALLBACK(+[](GtkWidget*, GdkEventButton* event, gpointer data) {
                     // On a double click GDK sends an extra GDK_2BUTTON_PRESS besides the two
                     // ordinary presses. Taking only GDK_BUTTON_PRESS keeps one touchDown for each
                     // release.
                     if (event->button == 1 && event->type == GDK_BUTTON_PRESS)
                       host(data).pressed(event->x, event->y);
                     return TRUE;
                   }),
                   this);
  g_signal_connect(area_, "motion-notify-event",
                   G_CALLBACK(+[](GtkWidget*, GdkEventMotion* event, gpointer data) {
                     if (event->state & GDK_BUTTON1_MASK) host(data).moved(event->x, event->y);
                     return TRUE;
                   }),
                   this);
  g_signal_connect(area_, "button-release-event",
                   G_CALLBACK(+[](GtkWidget*, GdkEventButton* event, gpointer data) {
                     if (event->button == 1) host(data).released(event->x, event->y);
                     return TRUE;
                   }),
                   this);
  g_signal_connect(area_, "scroll-event", G_CALLBACK(onScroll), this);
  g_signal_connect(window_, "key-press-event",
                   G_CALLBACK(+[](GtkWidget*, GdkEventKey* event, gpointer data) {
                     // FALSE leaves the key to GTK's own handling, such as the menu bar's
                     // shortcuts.
                     return static_cast<gboolean>(host(data).keyPressed(event));
                   }),
                   this);
  // An input method may act on releases as well as presses, so they go to it too.
  g_signal_connect(
      window_, "key-release-event", G_CALLBACK(+[](GtkWidget*, GdkEventKey* event, gpointer data) {
        return static_cast<gboolean>(gtk_im_context_filter_keypress(host(data).input_, event));
      }),
      this);
  // FALSE here and below lets GTK's own focus handling run after the input method was told.
  g_signal_connect(window_, "focus-in-event", G_CALLBACK(+[](GtkWidget*, GdkEvent*, gpointer data) {
                     host(data).focusChanged(true);
                     return FALSE;
                   }),
                   this);
  g_signal_connect(window_, "focus-out-event",
                   G_CALLBACK(+[](GtkWidget*, GdkEvent*, gpointer data) {
                     host(data).focusChanged(false);
                     return FALSE;
                   }),
                   this);
  // Nulling the pointers keeps a later tick, wait or destructor from touching widgets that are
  // gone.
  g_signal_connect(window_, "destroy", G_CALLBACK(+[](GtkWidget*, gpointer data) {
                     host(data).window_ = nullptr;
                     host(data).area_ = nullptr;
                     gtk_main_quit();
                   }),
                   this);

  input_ = gtk_im_multicontext_new();
  g_signal_connect(input_, "commit", G_CALLBACK(+[](GtkIMContext*, gchar* text, gpointer data) {
                     host(data).committed(text);
                   }),
                   this);
  g_signal_connect(input_, "preedit-changed",
                   G_CALLBACK(+[](GtkIMContext*, gpointer data) { host(data).preeditChanged(); }),
                   this);
  scheduleRedraws();
}

// The display handler captures this host, so it is taken away before anything it uses.
WindowHost::~WindowHost() {
  ui::setDisplayChangedHandler({});
  ui::setHostStepsDisplayLinks(false);
  if (input_) {
    gtk_im_context_set_client_window(input_, nullptr);
    g_object_unref(input_);
  }
  if (window_) {
    // Disconnected first, so that destroying the window here does not run the destroy handler,
    // which would quit the main loop.
    g_signal_handlers_disconnect_by_data(window_, this);
    gtk_widget_destroy(window_);
  }
}

void WindowHost::show() {
  // The GDK window exists only once the widget is realised, so the input method gets its client
  // window after this call.
  gtk_widget_show_all(window_);
  keepFrameSyncOnlyWithWindowManager(window_);
  gtk_im_context_set_client_window(input_, gtk_widget_get_window(window_));
}

void WindowHost::scheduleRedraws() {
  // A frame only when something on the screen changed, at the display's next frame: an idle
  // application costs nothing. Animations step on the same frames, just before they are drawn,
  // and keep them coming while they run.
  ui::setHostStepsDisplayLinks(true);
  ui::setDisplayChangedHandler([this] {
    if (!area_) return;
    // Noted even while a callback is already running; ticking_ only keeps a second callback from
    // being added.
    frameRequested_ = true;
    if (ticking_) return;
    ticking_ = true;
    gtk_widget_add_tick_callback(
        area_,
        +[](GtkWidget*, GdkFrameClock*, gpointer data) -> gboolean {
          host(data).frameRequested_ = false;
          ui::stepDisplayLinks();
          host(data).renderFrame();
          // The callback stays while a display link is active. Otherwise it removes itself, and
          // clearing ticking_ lets the next change add a new one.
          if (ui::displayLinksActive()) return G_SOURCE_CONTINUE;
          host(data).ticking_ = false;
          return G_SOURCE_REMOVE;
        },
        this, nullptr);
  });
}

// Both flags have to be clear at the same moment, so a screen that keeps changing can use up the
// timeout. A window closed meanwhile ends the wait with true.
bool WindowHost::awaitShown(double timeoutSeconds) {
  // A change not yet announced (a layout pending) shows up in the renderer's next look.
  if (!frameRequested_ && area_) renderFrame();
  return base::RunLoop::main().runUntil(
      [this] { return !area_ || (!frameRequested_ && !frameUnshown_); }, timeoutSeconds);
}

// The goal is a fixed render count, so later changes do not move it. With renders_ at 7 and no
// request, the look taken here makes it 8 and 8 is wanted; with a request pending, 8 is wanted too
// and the tick callback's render reaches it.
bool WindowHost::awaitCurrentShown(double timeoutSeconds) {
  if (!frameRequested_ && area_) renderFrame();
  // The look taken just now, or the one requested for a change, and what it drew shown. A change
  // that alters no pixel (an animation of something hidden) draws no frame to wait for.
  const std::uint64_t wanted = renders_ + (frameRequested_ ? 1 : 0);
  return base::RunLoop::main().runUntil(
      [this, wanted] { return !area_ || (renders_ >= wanted && !frameUnshown_); }, timeoutSeconds);
}

// The requested scale is the lower limit: with scale_ 2 and zoom 1, a display factor of 1 gives 2
// and a factor of 3 gives 3.
double WindowHost::pictureScale() const {
  // As sharp as the display's own scale allows.
  return std::max<double>(scale_, gtk_widget_get_scale_factor(area_) * zoom());
}

void WindowHost::renderFrame() {
  if (!area_) return;
  const double scale = pictureScale();
  if (!surface_ || surface_->scale() != scale) {
    // The frame renderer was made on the old surface, so it goes before that surface is replaced.
    frames_.reset();
    surface_ = std::make_unique<ui::GraphicsContext>(ui::Screen::main().bounds().size, true, scale);
    frames_ = std::make_unique<ui::FrameRenderer>(*surface_);
  }
  // Only what changed is drawn again, and only that part of the window is shown anew.
  const ui::Rect changed = frames_->renderScreen();
  // Counted before the early return below, because awaitCurrentShown needs looks that found
  // nothing to count as well.
  ++renders_;
  // Nothing is queued in this case, so frameUnshown_ must not be set: no draw would follow to
  // clear it.
  if (changed.isNull()) return;
  ++frameCount_;
  frameUnshown_ = true;
  const double z = zoom();
  // Rounded outwards so that no edge pixel stays stale. At zoom 1.5 a change from 3 to 5 points
  // covers 4.5 to 7.5 and is queued as 4 to 8.
  const int x0 = static_cast<int>(std::floor(changed.minX() * z));
  const int y0 = static_cast<int>(std::floor(changed.minY() * z));
  gtk_widget_queue_draw_area(area_, x0, y0, static_cast<int>(std::ceil(changed.maxX() * z)) - x0,
                             static_cast<int>(std::ceil(changed.maxY() * z)) - y0);
}

std::shared_ptr<ui::Image> WindowHost::shownPicture() const {
  return surface_ ? surface_->makeImage() : nullptr;
}

// Widget units per point of the device's screen, from the width GTK really gave the area. It reads
// area_, which must still be set.
double WindowHost::zoom() const {
  return static_cast<double>(gtk_widget_get_allocated_width(area_)) /
         device::Services::profile().screenSize.width;
}

void WindowHost::draw(void* cairo) {
  auto* cr = static_cast<cairo_t*>(cairo);
  // The window shows the kept picture; a first showing or a change of scale draws it first.
  if (!surface_ || surface_->scale() != pictureScale()) renderFrame();
  if (!surface_) return;
  // Cairo asks for a writable pointer and copies nothing: its surface reads the bitmap's own
  // memory, so the bitmap has to stay in place until the painting is done. Here it serves only as
  // a source.
  auto& bitmap = const_cast<ui::Bitmap&>(surface_->bitmap());
  cairo_surface_t* surface = cairo_image_surface_create_for_data(
      reinterpret_cast<unsigned char*>(bitmap.data()), CAIRO_FORMAT_ARGB32, bitmap.width(),
      bitmap.height(), bitmap.stride());
  // At zoom 1 a picture of scale 2 gives 0.5 and is painted with the bilinear filter; one of scale
  // 3 gives a third and keeps the default filter.
  const double factor = zoom() / surface_->scale();
  cairo_scale(cr, factor, factor);
  cairo_set_source_surface(cr, surface, 0, 0);
  // Down to half size, sampling between neighbours already takes the mean of each two by two; the
  // default filter has the X server run a convolution over the whole picture for the same pixels.
  if (factor >= 0.5) cairo_pattern_set_filter(cairo_get_source(cr), CAIRO_FILTER_BILINEAR);
  cairo_paint(cr);
  cairo_surface_destroy(surface);
  // Both await calls wait for this.
  frameUnshown_ = false;
  // What the start-up left for after the first frame may run now.
  ui::noteFrameShown();
}

// Dividing by the zoom gives points: at zoom 1.5 a press at 150 lands on 100.
void WindowHost::pressed(double x, double y) {
  ui::EventDispatcher::shared().touchDown(kMouseFinger, {x / zoom(), y / zoom()});
}

void WindowHost::moved(double x, double y) {
  ui::EventDispatcher::shared().touchMove(kMouseFinger, {x / zoom(), y / zoom()});
}

void WindowHost::released(double x, double y) {
  ui::EventDispatcher::shared().touchUp(kMouseFinger, {x / zoom(), y / zoom()});
}

// One notch down gives a delta of 40 points, so an offset of 100 becomes 140, or the view's limit
// if that comes sooner. Where no view can move, the wheel does nothing.
void WindowHost::scrolled(double x, double y, double dx, double dy) {
  const ui::Point delta{dx * kPointsPerNotch, dy * kPointsPerNotch};
  auto scroll = scrollViewAt({x / zoom(), y / zoom()}, delta);
  if (!scroll) return;
  const ui::Point from = scroll->contentOffset();
  scroll->setContentOffset(scroll->clampedContentOffset({from.x + delta.x, from.y + delta.y}));
}

bool WindowHost::keyPressed(void* data) {
  auto* event = static_cast<GdkEventKey*>(data);
  // The input method goes first, since during a composition backspace and return belong to it.
  if (gtk_im_context_filter_keypress(input_, event)) return true;
  // Keys the input method leaves alone: editing and the return key.
  qvtest::ViewDriver driver;
  if (!driver.canType()) return false;
  switch (event->keyval) {
    case GDK_KEY_BackSpace:
      driver.deleteBackward();
      return true;
    case GDK_KEY_Return:
    case GDK_KEY_KP_Enter:
      // The keyboard may take the return key itself; only when it does not is a line break typed.
      if (!ui::Keyboard::shared().pressReturn()) driver.typeText("\n");
      return true;
    default:
      return false;
  }
}

// Text that ends a composition replaces the marked text. If the input method emptied its preedit
// beforehand, composing_ is already false and the text is typed like any other.
void WindowHost::committed(const char* text) {
  auto& keyboard = ui::Keyboard::shared();
  if (composing_) {
    composing_ = false;
    if (keyboard.commitMarkedText(text)) return;
  }
  qvtest::ViewDriver driver;
  if (driver.canType()) driver.typeText(text);
}

void WindowHost::preeditChanged() {
  gchar* text = nullptr;
  gtk_im_context_get_preedit_string(input_, &text, nullptr, nullptr);
  const std::string marked = text ? text : "";
  g_free(text);
  // An empty preedit matters only when it ends a composition.
  if (marked.empty() && !composing_) return;
  // setMarkedText is called first so that an empty text also reaches the keyboard and clears what
  // was marked.
  composing_ = ui::Keyboard::shared().setMarkedText(marked) && !marked.empty();
}

void WindowHost::focusChanged(bool in) {
  if (in) {
    gtk_im_context_focus_in(input_);
  } else {
    gtk_im_context_focus_out(input_);
  }
}

}  // namespace sim
