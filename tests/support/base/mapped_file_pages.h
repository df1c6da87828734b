#pragma once
// A file mapped and read through, to see what a release of file pages does to a mapping.

#include <cstddef>

namespace qvtest {

// Resident kB of this process's mapping that starts at `start`, from its smaps; -1 for none.
long residentKbOfMapping(const void* start);

// A file of `bytes` in the sandbox's documents whose every page starts with its own number,
// mapped privately with `protection` and read through.
class MappedFilePages {
 public:
  static constexpr std::size_t kPageBytes = 4096;

  MappedFilePages(std::size_t bytes, int protection);
  ~MappedFilePages();
  MappedFilePages(const MappedFilePages&) = delete;
  MappedFilePages& operator=(const MappedFilePages&) = delete;

  // Null when the file could not be mapped.
  char* data() const { return data_; }
  // Resident kB of the mapping, from this process's smaps.
  long residentKb() const;
  // Whether every page reads as written into the file.
  bool holdsTheFile() const;
  // Reads every page.
  void touch() const;

 private:
  std::size_t bytes_;
  char* data_ = nullptr;
};

}  // namespace qvtest
