#pragma once
// The window's "Device" menu: every device event (DeviceEvents.h), in the words a script uses.
// Events that take arguments ask for them first, starting from an example; what cannot be
// delivered is said in a message and on the console.

typedef struct _GtkWidget GtkWidget;
typedef struct _GtkWindow GtkWindow;

namespace sim {

// A menu bar holding the menu; dialogs open over `parent`.
GtkWidget* makeIntakeMenuBar(GtkWindow* parent);

}  // namespace sim
