#pragma once
// A record that something which can alter what the screen shows has changed: a layer or view
// property, content marked for display, a view added or removed, a window shown, hidden, moved or
// reordered, the status bar, a layer animation in flight. A host (the simulator's window) draws a
// frame only when the count moved, instead of on every tick.
//
//   ui::setDisplayChangedHandler([window] { window->queueFrame(); });

#include <cstdint>
#include <functional>

namespace ui {

// Grows with every change that can alter what the screen shows.
std::uint64_t displayChangeCount();

// Called once on the main loop after one or more changes (coalesced), so that a host schedules a
// frame only when something changed. Empty: none.
void setDisplayChangedHandler(std::function<void()> handler);

// Records a change; views, layers, windows and the status bar call it from their setters.
void noteDisplayChange();

// Work the first frame on screen does not need (starting the web engine, say): while a host
// (whoever set the handler above) has not yet shown its first frame, tasks wait and then run on
// the main loop in the order given; without a host, or once the first frame is shown, they run at
// once. A host that goes before its first frame lets waiting tasks run; a new host waits anew.
void afterFirstFrame(std::function<void()> task);

// Work that should come after the screen as it stands now is on screen (the advert before the
// long start of the web engine): waits for a host's next frame, then runs on the main loop like
// the work above; without a host it runs at once.
void afterNextFrame(std::function<void()> task);

// A host's report that its first frame (or any later one) is on screen.
void noteFrameShown();

}  // namespace ui
