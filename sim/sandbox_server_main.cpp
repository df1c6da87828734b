// The sandbox server on its own:
// `qv-sandbox-server [--port N] [--fixtures DIR] [--data DIR] [--variant NAME]`.
// Serves until interrupted, logging one line per request to standard error.

#include <unistd.h>

#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <string>

#include "sim/server/SandboxServer.h"

namespace {

volatile std::sig_atomic_t stopRequested = 0;

int usage() {
  std::cerr
      << "usage: qv-sandbox-server [--port N] [--fixtures DIR] [--data DIR] [--variant NAME]\n";
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  sandbox::ServerOptions options;
  options.fixtures = std::filesystem::path(QV_SOURCE_DIR) / "resources/sandbox";
  options.dataFolder = std::filesystem::temp_directory_path() / "qv-sandbox-server";
  options.port = 8765;
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    if (i + 1 >= argc) return usage();
    if (arg == "--port") {
      options.port = std::atoi(argv[++i]);
    } else if (arg == "--fixtures") {
      options.fixtures = argv[++i];
    } else if (arg == "--data") {
      options.dataFolder = argv[++i];
    } else if (arg == "--variant") {
      options.variant = argv[++i];
    } else {
      return usage();
    }
  }
  // One write a line: the server's threads log at once.
  options.log = [](const std::string& line) { std::cerr << line + "\n" << std::flush; };
  try {
    sandbox::SandboxServer server(options);
    server.start();
    std::cerr << "sandbox server at " << server.address() << std::endl;
    std::signal(SIGINT, [](int) { stopRequested = 1; });
    std::signal(SIGTERM, [](int) { stopRequested = 1; });
    while (!stopRequested) pause();
    server.stop();
  } catch (const std::exception& error) {
    std::cerr << "qv-sandbox-server: " << error.what() << std::endl;
    return 1;
  }
  return 0;
}
