/*
 * Turns the command line into a set of options and empties a folder that is to serve as a sandbox
 * again. Parsing walks the arguments once, and checks which options go together only after the
 * last one, so their order on the line does not matter. Emptying is separate and works in two
 * stages: every check of the path and its contents comes first, and deletion starts only when all
 * have passed. The path helpers at the top give those checks comparable forms.
 */
#include "sim/simulator/SimulatorOptions.h"

#include <algorithm>
#include <vector>

#include "sim/simulator/CommandWords.h"

namespace sim {
namespace {

namespace fs = std::filesystem;

// `inner` is `outer` or lies inside it (both absolute and normal).
bool within(const fs::path& inner, const fs::path& outer) {
  // Compares whole path components, not characters: with `outer` /home/an, the path /home/ann is
  // not inside, while /home/an itself and /home/an/x are.
  auto [end, _] = std::mismatch(outer.begin(), outer.end(), inner.begin(), inner.end());
  return end == outer.end();
}

// Absolute and normal, without a trailing separator ("a/b/" names the folder b).
fs::path plainPath(const fs::path& path) {
  fs::path result = fs::absolute(path).lexically_normal();
  // The root has no relative part and so stays as it is.
  if (!result.has_filename() && result.has_relative_path()) result = result.parent_path();
  return result;
}

}  // namespace

std::optional<SimulatorOptions> parseSimulatorOptions(int argc, const char* const* argv,
                                                      std::string& error) {
  SimulatorOptions options;
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    auto value = [&](std::string& into) {
      // An empty value is refused because the checks after the loop read an empty string as an
      // option not given.
      if (i + 1 >= argc || std::string(argv[i + 1]).empty()) {
        error = arg + " needs a value";
        return false;
      }
      // Moves the loop's own index, so that the value is not read as the next option.
      into = argv[++i];
      return true;
    };
    std::string scale;
    if (arg == "--fresh") {
      options.fresh = true;
    } else if (arg == "--verbose") {
      options.verbose = true;
    } else if (arg == "--window") {
      options.window = true;
    } else if (arg == "--scale") {
      if (!value(scale)) return std::nullopt;
      auto number = numberWord(scale);
      if (!number || (*number != 1 && *number != 2)) {
        error = "--scale is 1 or 2";
        return std::nullopt;
      }
      options.scale = *number;
    } else if (arg == "--sandbox" || arg == "--screenshot" || arg == "--script" ||
               arg == "--output" || arg == "--server" || arg == "--variant") {
      // The last branch takes whatever is left: an option added to the condition above but not
      // here would overwrite `server`.
      std::string& into = arg == "--sandbox"      ? options.sandbox
                          : arg == "--screenshot" ? options.screenshot
                          : arg == "--script"     ? options.script
                          : arg == "--output"     ? options.output
                          : arg == "--variant"    ? options.variant
                                                  : options.server;
      if (!value(into)) return std::nullopt;
    } else {
      error = "unknown option " + arg;
      return std::nullopt;
    }
  }
  if (!options.server.empty() && !options.variant.empty()) {
    error = "--variant picks routes of the sandbox server, which --server leaves out";
    return std::nullopt;
  }
  if (!options.script.empty() && !options.screenshot.empty()) {
    error = "--script and --screenshot exclude each other (a script takes its own screenshots)";
    return std::nullopt;
  }
  if (options.window && options.script.empty()) {
    error = "--window runs a --script in the window (without one the window is the default)";
    return std::nullopt;
  }
  return options;
}

std::string emptySandboxFolder(const fs::path& folder, const fs::path& home) {
  const std::string named = "--sandbox " + folder.string();
  std::error_code failure;
  const fs::path given = plainPath(folder);
  // Must come before the path is resolved, which would put the link's target in its place.
  if (fs::is_symlink(fs::symlink_status(given, failure)))
    return named + " is a link; give the folder itself to start it fresh";
  const fs::path target = fs::weakly_canonical(given, failure);
  if (failure) return named + ": " + failure.message();
  if (target == target.root_path()) return named + " is the root folder; it is not emptied";
  if (!home.empty()) {
    const fs::path homeFolder = fs::weakly_canonical(plainPath(home), failure);
    // The home folder is the inner one here: with home /home/ann, the target /home is refused but
    // /home/ann/box is not.
    if (!failure && within(homeFolder, target))
      return named + " is the home folder or holds it; it is not emptied";
  }
  const fs::file_status status = fs::status(target, failure);
  // Tested before `failure`, which a missing folder can set as well.
  if (status.type() == fs::file_type::not_found) return {};
  if (failure) return named + ": " + failure.message();
  if (status.type() != fs::file_type::directory) return named + " is not a folder";
  // The entries are listed in full before any is removed, so a read error midway leaves the folder
  // untouched and no deletion disturbs the iteration.
  std::vector<fs::path> entries;
  for (fs::directory_iterator it(target, failure), end; !failure && it != end;
       it.increment(failure))
    entries.push_back(it->path());
  if (failure) return named + ": " + failure.message();
  const bool looksLikeSandbox = fs::is_directory(target / "Documents", failure) &&
                                fs::is_directory(target / "Library", failure);
  if (!entries.empty() && !looksLikeSandbox) {
    return named +
           " holds files but no sandbox (no Documents/ and Library/); empty it yourself "
           "or pick another folder";
  }
  for (const auto& entry : entries) {
    // A link among the entries is removed itself, not what it points to. An error stops here with
    // the earlier entries already gone.
    fs::remove_all(entry, failure);
    if (failure) return "could not empty " + target.string() + ": " + failure.message();
  }
  return {};
}

}  // namespace sim
