#include "platform/base/file_changes.h"

#include <glib.h>
#include <sys/inotify.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <mutex>

namespace base::files {
namespace {

std::atomic<std::uint64_t> g_changes{0};

std::int64_t nanoseconds(const timespec& time) {
  return static_cast<std::int64_t>(time.tv_sec) * 1'000'000'000 + time.tv_nsec;
}

}  // namespace

std::uint64_t changeCount() { return g_changes.load(std::memory_order_acquire); }

void countChange() { g_changes.fetch_add(1, std::memory_order_release); }

std::optional<FileStamp> fileStamp(const std::string& path) {
  struct stat info {};
  if (::stat(path.c_str(), &info) != 0 || !S_ISREG(info.st_mode)) return std::nullopt;
  return FileStamp{static_cast<std::uint64_t>(info.st_dev), static_cast<std::uint64_t>(info.st_ino),
                   static_cast<std::uint64_t>(info.st_size), nanoseconds(info.st_mtim),
                   nanoseconds(info.st_ctim)};
}

namespace {

constexpr std::uint32_t kFolderEvents = IN_CREATE | IN_MODIFY | IN_CLOSE_WRITE | IN_ATTRIB |
                                        IN_MOVED_FROM | IN_MOVED_TO | IN_DELETE | IN_DELETE_SELF |
                                        IN_MOVE_SELF;

// Turns of the main loop (the default main context) counted by a source that is never ready: GLib
// prepares every source once per iteration, and counting there costs no system call.
std::atomic<std::uint64_t> g_turns{0};

void countTurns() {
  static std::once_flag attached;
  std::call_once(attached, [] {
    static GSourceFuncs funcs = {
        [](GSource*, gint* timeout) -> gboolean {
          g_turns.fetch_add(1, std::memory_order_relaxed);
          *timeout = -1;
          return FALSE;
        },
        [](GSource*) -> gboolean { return FALSE; },
        [](GSource*, GSourceFunc, gpointer) -> gboolean { return G_SOURCE_CONTINUE; },
        nullptr,
        nullptr,
        nullptr};
    GSource* source = g_source_new(&funcs, sizeof(GSource));
    g_source_set_name(source, "base::files turns");
    g_source_attach(source, g_main_context_default());
    g_source_unref(source);  // the context holds it for the whole process
  });
}

// The current turn when this thread runs a turn of the main loop; nothing otherwise.
std::optional<std::uint64_t> currentTurn() {
  if (g_main_depth() == 0 || !g_main_context_is_owner(g_main_context_default()))
    return std::nullopt;
  return g_turns.load(std::memory_order_relaxed);
}

}  // namespace

FileWatch::FileWatch(std::string path)
    : path_(std::move(path)), inotify_(::inotify_init1(IN_NONBLOCK | IN_CLOEXEC)) {
  const auto slash = path_.rfind('/');
  folder_ = slash == std::string::npos ? "." : slash == 0 ? "/" : path_.substr(0, slash);
  name_ = slash == std::string::npos ? path_ : path_.substr(slash + 1);
  countTurns();
}

bool FileWatch::changedSinceLastCheck() {
  if (folderWatch_ < 0) {
    // Whatever happened while nothing watched is unknown: a fresh watch counts as a change.
    readInTurn_.reset();
    watchFolder();
    return true;
  }
  // Read at most once per turn, unless this process changed files since.
  const auto turn = currentTurn();
  const std::uint64_t changes = changeCount();
  if (turn && turn == readInTurn_ && changes == readAtChanges_) return false;
  readInTurn_ = turn;
  readAtChanges_ = changes;
  return drainEvents();
}

bool FileWatch::watchFolder() {
  if (!inotify_) return false;
  folderWatch_ = ::inotify_add_watch(inotify_.get(), folder_.c_str(), kFolderEvents);
  return folderWatch_ >= 0;
}

bool FileWatch::drainEvents() {
  bool changed = false;
  alignas(inotify_event) char buffer[4096];
  for (;;) {
    const ssize_t length = ::read(inotify_.get(), buffer, sizeof buffer);
    if (length < 0 && errno == EINTR) continue;
    if (length <= 0) break;  // EAGAIN: nothing more is waiting
    for (ssize_t at = 0; at < length;) {
      const auto* event = reinterpret_cast<const inotify_event*>(buffer + at);
      at += static_cast<ssize_t>(sizeof(inotify_event) + event->len);
      if (event->mask & IN_Q_OVERFLOW) {
        changed = true;  // events were lost
      } else if (event->wd != folderWatch_) {
        continue;  // left over from a folder watched before
      } else if (event->mask & (IN_DELETE_SELF | IN_MOVE_SELF | IN_IGNORED)) {
        // The folder went: watch afresh at the next check.
        changed = true;
        if (event->mask & IN_MOVE_SELF) ::inotify_rm_watch(inotify_.get(), folderWatch_);
        folderWatch_ = -1;
      } else if (event->len > 0 && name_ == event->name) {
        changed = true;
      }
    }
  }
  return changed;
}

}  // namespace base::files
