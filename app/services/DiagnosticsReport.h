#pragma once
// The lines of the hidden diagnostics report, stage by stage. The first stage and the signal type
// are read on the main thread, where the application's state lives; the others read the file
// system, the device, the network and the speed-test download and may block, so they run on the
// report's own queue.

#include <cstdint>
#include <string>
#include <vector>

namespace diagnostics {

inline constexpr const char* kSeparator = "------------------------------";
inline constexpr const char* kSpeedTestPath = "/download/appspeed/1.jpg";
inline constexpr double kSpeedTestTimeout = 60;

// A byte count in the largest unit it exceeds 1024 of: "1.46 MB", "1024.00 bytes".
std::string transformedValue(double bytes);
// The signal type of a network status code 0–5: "WiFi", "2G", "3G", "4G" or "".
std::string signalType(int status);
// A probe's answer (0, 1, 2) as its line shows it.
std::string probeAnswer(int status);
// The session key as the report shows it: its first and last four characters around "****".
std::string maskedKey(const std::string& key);

// Stage 1: the application, the signed-in user, the area and the push settings.
std::vector<std::string> applicationLines();
// Stage 2: sizes of the sandbox's folders.
std::vector<std::string> folderLines();
// Stage 3: uptime, names, system, language, jailbreak.
std::vector<std::string> deviceLines();
// Stage 4: carrier, addresses and links.
std::vector<std::string> networkLines();
// Stage 5: memory.
std::vector<std::string> memoryLines();
// The final stage: the signal type, every probe host's answer, the speed test and "=END=".
std::vector<std::string> reachabilityLines(const std::string& signal);
// The speed test's line for `bytes` received in `seconds` from `url`.
std::string speedTestLine(const std::string& url, std::uint64_t bytes, double seconds);

}  // namespace diagnostics
