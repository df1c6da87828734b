/*
 * Switches GDK's frame sync off for a window whose X screen lacks the drawn-frame hint.
 */
#include "sim/simulator/FrameSync.h"

#include <gtk/gtk.h>
#ifdef GDK_WINDOWING_X11
#include <gdk/gdkx.h>
#endif

namespace sim {

void keepFrameSyncOnlyWithWindowManager(GtkWidget* window) {
#ifdef GDK_WINDOWING_X11
  GdkWindow* shown = gtk_widget_get_window(window);
  // The GdkWindow is null until the widget is realized, so an earlier call changes nothing.
  if (!shown || !GDK_IS_X11_WINDOW(shown)) return;
  if (!gdk_x11_screen_supports_net_wm_hint(gdk_window_get_screen(shown),
                                           gdk_atom_intern_static_string("_NET_WM_FRAME_DRAWN")))
    gdk_x11_window_set_frame_sync_enabled(shown, FALSE);
#else
  (void)window;
#endif
}

}  // namespace sim
