#pragma once
// What the simulator's process and the processes it started (the web host and WebKit's processes
// below it, the console's) hold in memory, read from /proc: resident size and proportional set
// size, so that memory the processes share is counted once across them.

#include <sys/types.h>

#include <istream>
#include <string>
#include <vector>

namespace sim {

struct ProcessMemory {
  pid_t pid = 0;
  std::string name;
  long residentKb = 0;
  long proportionalKb = 0;
};

// This process first, then every process below it.
std::vector<ProcessMemory> processTreeMemory();

// Whether a process of the tree is the web engine's: the web host and the WebKit processes it
// starts, by their command names.
bool isWebEngineProcess(const std::string& name);

// One line per process: "memory: <name> pid=<pid> rss_kb=<n> pss_kb=<n>".
std::string describeMemory(const std::vector<ProcessMemory>& processes);

// Resident memory of one kind of mapping, in kB.
struct MemoryPart {
  std::string kind;
  long residentKb = 0;
};

// What holds a process's resident memory, from the text of its /proc/<pid>/smaps, largest first:
// heap, anonymous, web_engine (WebKit and its script engine), speech_voices, fonts, gtk, icu,
// program (the mappings of the file `program`), shared_images (System V shared memory, the
// window's pictures) and other_files.
std::vector<MemoryPart> residentParts(std::istream& smaps, const std::string& program);

// "memory parts: heap=<kB> web_engine=<kB> …" for this process.
std::string describeResidentParts();

}  // namespace sim
