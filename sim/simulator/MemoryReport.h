#pragma once
// What the simulator's process and the processes it started (the web host and WebKit's processes
// below it, the console's) hold in memory, read from /proc: resident size and proportional set
// size, so that memory the processes share is counted once across them.

#include <sys/types.h>

#include <istream>
#include <optional>
#include <string>
#include <vector>

namespace sim {

struct ProcessMemory {
  pid_t pid = 0;
  std::string name;
  long residentKb = 0;
  long proportionalKb = 0;
  // Of the resident pages: anonymous ones (the heap, stacks, copied-on-write pages of files), file
  // pages shared with another process and never written, and pages written (anonymous or of a
  // file), which a phone cannot drop and read again from their file: its count of what an
  // application holds.
  long anonymousKb = 0;
  long sharedCleanKb = 0;
  long dirtyKb = 0;
};

// The sizes of ProcessMemory from the text of a /proc/<pid>/smaps_rollup (pid and name left).
ProcessMemory rollupMemory(std::istream& smapsRollup);

// This process first, then every process below it.
std::vector<ProcessMemory> processTreeMemory();

// Whether a process of the tree is the web engine's: the web host and the WebKit processes it
// starts, by their command names.
bool isWebEngineProcess(const std::string& name);

// One line per process: "memory: <name> pid=<pid> rss_kb=<n> pss_kb=<n> anon_kb=<n>
// shared_clean_kb=<n> dirty_kb=<n>".
std::string describeMemory(const std::vector<ProcessMemory>& processes);

// A process of such a line, from the text after its "memory: "; nullopt for another text.
std::optional<ProcessMemory> parseMemoryLine(const std::string& text);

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

// "memory held: heap_in_use=<kB> heap_free=<kB> kept_pixels=<kB> scaled_images=<kB>
// image_cache=<kB>" for this process: the allocator's blocks in use and free (the free ones
// resident only where touched), the pixels the renderer keeps for layers (in a window or not), the
// scaled copies of images and the downloaded images kept in memory.
std::string describeHeldMemory();

}  // namespace sim
