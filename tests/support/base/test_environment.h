#pragma once
// What every test gets: a fresh temporary sandbox, a manual clock installed as the active clock,
// and ways to pump the main loop. Set up around each test by the shared test main.

#include <functional>
#include <string>

#include "platform/base/clock.h"

namespace qvtest {

// The manual clock of the running test.
base::ManualClock& clock();
// Moves the clock by `seconds` and runs what became due (timers in fire-date order, posted tasks).
void advance(double seconds);
// The same, one 60 Hz frame at a time, so that each step of a chained animation starts when the
// one before ends.
void advanceFrameByFrame(double seconds);
// Pumps the main loop until `done` is true or `timeoutSeconds` of real time pass in which no block
// handed to a dispatch queue was under way: work off the main thread is waited for, however slow.
bool runUntil(const std::function<bool()>& done, double timeoutSeconds = 10.0);
// Runs everything already queued on the main loop.
void drainMainLoop();
// Runs until no block handed to a dispatch queue is under way and what they handed back to the
// main loop as they ended has run too (the count alone drops before that). False as `runUntil`.
bool finishWork(double timeoutSeconds = 10.0);
// The running test's sandbox root.
const std::string& sandboxRoot();

}  // namespace qvtest
