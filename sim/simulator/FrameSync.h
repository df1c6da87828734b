#pragma once
// GDK's frame synchronisation with the window manager, kept only where there is one to sync with.

typedef struct _GtkWidget GtkWidget;

namespace sim {

// Turns frame synchronisation off for the realized toplevel `window` when no window manager on its
// X screen says that it tells when a frame is drawn. Without one GDK has nothing to wait for, but
// asks the X server again after every frame, and the main thread waits for that answer behind the
// server's work on the frame just sent. Nothing on other backends.
void keepFrameSyncOnlyWithWindowManager(GtkWidget* window);

}  // namespace sim
