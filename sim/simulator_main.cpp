// The simulator: runs the application in a phone-sized desktop window against the sandbox server,
// started in this process on a free loopback port.
//
//   qv-sim [--fresh] [--scale 1|2] [--sandbox DIR] [--screenshot FILE]
//
// --screenshot writes the screen as a PNG once the start has settled, then quits: a quick look at
// what the user sees without a person at the window.
// The mouse is one finger: press, drag and release are a touch's began, moved and ended.

#include <cairo.h>
#include <gtk/gtk.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <memory>
#include <string>

#include "app/core/network/APIServers.h"
#include "app/shell/AppDelegate.h"
#include "app/shell/LaunchApplication.h"
#include "platform/base/sandbox.h"
#include "platform/device/services.h"
#include "platform/ui/event_dispatcher.h"
#include "platform/ui/image.h"
#include "platform/ui/image_bitmap.h"
#include "platform/ui/renderer.h"
#include "sim/server/SandboxServer.h"

namespace {

namespace fs = std::filesystem;

// The screen is small and the renderer quick enough to draw it again a few times a second; the
// clock-driven animations of the application show at that rate.
constexpr guint kRedrawMilliseconds = 50;

struct Options {
  bool fresh = false;
  double scale = 2;
  std::string sandbox;
  std::string screenshot;
};

constexpr guint kSettleSeconds = 3;

bool parse(int argc, char** argv, Options& options) {
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    if (arg == "--fresh") {
      options.fresh = true;
    } else if (arg == "--scale" && i + 1 < argc) {
      options.scale = std::atof(argv[++i]) >= 2 ? 2 : 1;
    } else if (arg == "--sandbox" && i + 1 < argc) {
      options.sandbox = argv[++i];
    } else if (arg == "--screenshot" && i + 1 < argc) {
      options.screenshot = argv[++i];
    } else {
      return false;
    }
  }
  return true;
}

double zoom(GtkWidget* area) {
  return static_cast<double>(gtk_widget_get_allocated_width(area)) /
         device::Services::profile().screenSize.width;
}

gboolean draw(GtkWidget* area, cairo_t* cr, gpointer data) {
  const double scale = *static_cast<double*>(data);
  auto screen = ui::snapshotScreen(scale);
  if (!screen) return FALSE;
  auto& bitmap = const_cast<ui::Bitmap&>(screen->bitmap());
  cairo_surface_t* surface = cairo_image_surface_create_for_data(
      reinterpret_cast<unsigned char*>(bitmap.data()), CAIRO_FORMAT_ARGB32, bitmap.width(),
      bitmap.height(), bitmap.stride());
  const double factor = zoom(area) / scale;
  cairo_scale(cr, factor, factor);
  cairo_set_source_surface(cr, surface, 0, 0);
  cairo_paint(cr);
  cairo_surface_destroy(surface);
  return TRUE;
}

ui::Point pointOf(GtkWidget* area, double x, double y) {
  const double z = zoom(area);
  return {x / z, y / z};
}

gboolean pressed(GtkWidget* area, GdkEventButton* event, gpointer) {
  if (event->button == 1 && event->type == GDK_BUTTON_PRESS)
    ui::EventDispatcher::shared().touchDown(0, pointOf(area, event->x, event->y));
  return TRUE;
}

gboolean moved(GtkWidget* area, GdkEventMotion* event, gpointer) {
  if (event->state & GDK_BUTTON1_MASK)
    ui::EventDispatcher::shared().touchMove(0, pointOf(area, event->x, event->y));
  return TRUE;
}

gboolean released(GtkWidget* area, GdkEventButton* event, gpointer) {
  if (event->button == 1)
    ui::EventDispatcher::shared().touchUp(0, pointOf(area, event->x, event->y));
  return TRUE;
}

}  // namespace

int main(int argc, char** argv) {
  Options options;
  if (!parse(argc, argv, options)) {
    std::cerr << "usage: qv-sim [--fresh] [--scale 1|2] [--sandbox DIR] [--screenshot FILE]\n";
    return 2;
  }
  if (!gtk_init_check(&argc, &argv)) {
    std::cerr
        << "qv-sim: no display; run it under a desktop session (or xvfb-run to check it starts)\n";
    return 1;
  }

  std::string sandbox = options.sandbox;
  if (options.fresh) {
    sandbox = (fs::temp_directory_path() / "qv-sim-fresh").string();
    fs::remove_all(sandbox);
  }
  base::Sandbox::open(sandbox.empty() ? std::nullopt : std::optional<std::string>(sandbox));

  sandbox::SandboxServer server(
      {.fixtures = fs::path(QV_SOURCE_DIR) / "resources/sandbox",
       .dataFolder = fs::path(base::Sandbox::root()) / "sandbox-server",
       .log = [](const std::string& line) { std::cerr << "server: " << line << std::endl; }});
  try {
    server.start();
  } catch (const std::exception& error) {
    std::cerr << "qv-sim: " << error.what() << std::endl;
    return 1;
  }
  for (int role = APIServers::kApi; role <= APIServers::kForumSite; ++role)
    APIServers::setAddress(static_cast<APIServers::Role>(role), server.address());
  std::cerr << "sandbox server at " << server.address() << "; demo dealer qvdemo / qv2026"
            << std::endl;

  auto delegate = launchApplication();

  const device::ScreenSize size = device::Services::profile().screenSize;
  GtkWidget* window = gtk_window_new(GTK_WINDOW_TOPLEVEL);
  gtk_window_set_title(GTK_WINDOW(window), "Quorvane Dealer");
  gtk_window_set_resizable(GTK_WINDOW(window), FALSE);
  GtkWidget* area = gtk_drawing_area_new();
  gtk_widget_set_size_request(area, static_cast<int>(size.width), static_cast<int>(size.height));
  gtk_widget_add_events(area,
                        GDK_BUTTON_PRESS_MASK | GDK_BUTTON_RELEASE_MASK | GDK_BUTTON1_MOTION_MASK);
  g_signal_connect(area, "draw", G_CALLBACK(draw), &options.scale);
  g_signal_connect(area, "button-press-event", G_CALLBACK(pressed), nullptr);
  g_signal_connect(area, "motion-notify-event", G_CALLBACK(moved), nullptr);
  g_signal_connect(area, "button-release-event", G_CALLBACK(released), nullptr);
  g_signal_connect(window, "destroy", G_CALLBACK(gtk_main_quit), nullptr);
  gtk_container_add(GTK_CONTAINER(window), area);
  g_timeout_add(
      kRedrawMilliseconds,
      [](gpointer widget) -> gboolean {
        gtk_widget_queue_draw(GTK_WIDGET(widget));
        return G_SOURCE_CONTINUE;
      },
      area);
  gtk_widget_show_all(window);
  if (!options.screenshot.empty()) {
    g_timeout_add_seconds(
        kSettleSeconds,
        [](gpointer data) -> gboolean {
          const auto& opts = *static_cast<Options*>(data);
          auto png = ui::snapshotScreen(opts.scale)->pngData();
          std::ofstream(opts.screenshot, std::ios::binary)
              .write(reinterpret_cast<const char*>(png->data()),
                     static_cast<std::streamsize>(png->size()));
          gtk_main_quit();
          return G_SOURCE_REMOVE;
        },
        &options);
  }
  gtk_main();
  server.stop();
  return 0;
}
