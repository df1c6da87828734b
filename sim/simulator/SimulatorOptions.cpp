#include "sim/simulator/SimulatorOptions.h"

#include "sim/simulator/CommandWords.h"

namespace sim {

std::optional<SimulatorOptions> parseSimulatorOptions(int argc, const char* const* argv,
                                                      std::string& error) {
  SimulatorOptions options;
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    auto value = [&](std::string& into) {
      if (i + 1 >= argc || std::string(argv[i + 1]).empty()) {
        error = arg + " needs a value";
        return false;
      }
      into = argv[++i];
      return true;
    };
    std::string scale;
    if (arg == "--fresh") {
      options.fresh = true;
    } else if (arg == "--verbose") {
      options.verbose = true;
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
  if (options.fresh && !options.sandbox.empty()) {
    error = "--fresh and --sandbox exclude each other";
    return std::nullopt;
  }
  if (!options.server.empty() && !options.variant.empty()) {
    error = "--variant picks routes of the sandbox server, which --server leaves out";
    return std::nullopt;
  }
  if (!options.script.empty() && !options.screenshot.empty()) {
    error = "--script and --screenshot exclude each other (a script takes its own screenshots)";
    return std::nullopt;
  }
  return options;
}

}  // namespace sim
