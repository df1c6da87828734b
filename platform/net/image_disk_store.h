#pragma once
// The image cache's own disk store: one file per key (named by the key's MD5) in a folder, with a
// limit in bytes kept by removing the least recently used files. Safe from any thread.

#include <cstdint>
#include <map>
#include <mutex>
#include <optional>
#include <string>

namespace net {

class ImageDiskStore {
 public:
  ImageDiskStore(std::string directory, std::uint64_t limitBytes);

  const std::string& directory() const { return directory_; }
  bool contains(const std::string& key) const;
  // The stored bytes; a read counts as a use.
  std::optional<std::string> load(const std::string& key);
  // Writes atomically (a reader sees the old file or the new one), then trims to the limit.
  void store(const std::string& key, const std::string& data);
  void remove(const std::string& key);
  void clear();

  std::uint64_t limitBytes() const;
  void setLimitBytes(std::uint64_t limit);
  // Bytes of all stored files.
  std::uint64_t sizeBytes() const;

 private:
  struct Entry {
    std::uint64_t size = 0;
    std::uint64_t lastUse = 0;  // a counter: larger is more recent
  };
  std::string pathFor(const std::string& key) const;
  void indexIfNeeded() const;
  void trim();

  std::string directory_;
  mutable std::mutex mutex_;
  mutable bool indexed_ = false;
  mutable std::map<std::string, Entry> entries_;  // by file name
  mutable std::uint64_t total_ = 0;
  mutable std::uint64_t useCounter_ = 0;
  std::uint64_t limit_;
};

}  // namespace net
