#pragma once
// The simulator's command line.

#include <filesystem>
#include <optional>
#include <string>

namespace sim {

struct SimulatorOptions {
  // The sandbox: `sandbox`, or the persistent folder under the user's data directory, so that data
  // survives a restart as on a phone. `fresh` starts empty: with `sandbox`, that folder emptied
  // first (see emptySandboxFolder) and kept; alone, a temporary folder removed at the end.
  bool fresh = false;
  std::string sandbox;
  double scale = 2;  // pixels per point of the window and of screenshots
  // Window mode: writes the first screen here once the start has settled, then quits.
  std::string screenshot;
  // Headless: runs these steps and quits with their verdict; screenshots go to `output`.
  std::string script;
  std::string output = ".";
  // With `script`: the steps run in the window on the real clock, as a person meets them, and
  // pass once the window shows the last step's screen.
  bool window = false;
  // Every server role at this address instead of the sandbox server the simulator starts.
  std::string server;
  // The sandbox server answers the routes of this variant of routes.json ("no-advert").
  std::string variant;
  // Every request and answer on the console (path, status, time taken).
  bool verbose = false;
};

inline constexpr const char* kSimulatorUsage =
    "usage: qv-sim [--fresh] [--sandbox DIR] [--scale 1|2] [--server URL | --variant NAME]\n"
    "              [--verbose]\n"
    "              [--screenshot FILE | --script FILE [--output DIR] [--window]]\n";

// nullopt, with the reason in `error`, for a line it cannot follow.
std::optional<SimulatorOptions> parseSimulatorOptions(int argc, const char* const* argv,
                                                      std::string& error);

// Empties `folder` for a fresh start (its contents only; a missing folder is left to be made).
// Refuses, with the reason, and touches nothing when the folder is no folder, a link, the root,
// `home` or a folder above it, or holds anything but looks like no sandbox (no Documents/ and
// Library/): a mistyped path must not wipe a user's files. An empty answer: done.
std::string emptySandboxFolder(const std::filesystem::path& folder,
                               const std::filesystem::path& home);

}  // namespace sim
