#pragma once
// One ".mlog" log file held in memory. On disk a file is
//
//   offset 0  "KML0"                magic
//   offset 4  version, u16 LE       always 0
//   offset 6  reserved, 2 bytes     written as zero, never compared
//   offset 8  records back to back, each a u32 LE length N followed by N bytes of record text
//
// with no count, terminator or checksum. A file is valid when its first 6 bytes are the magic and
// version 0. Reading never trusts a length beyond the bytes that remain: a record cut short (the
// application ended during an append) or a damaged length ends the reading and is not kept.

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/base/object.h"
#include "platform/security/bytes.h"

class KZLogFile : public base::Object {
  QV_CLASS(KZLogFile, base::Object)

 public:
  static constexpr std::size_t kHeaderSize = 8;
  // Bytes of the header that must match for a file to be ours.
  static constexpr std::size_t kCheckedHeaderSize = 6;

  KZLogFile();

  // A new file object: header set, version 0, no records.
  static std::shared_ptr<KZLogFile> logFile();
  // A new file object filled from `path`; nullptr when the path is empty.
  static std::shared_ptr<KZLogFile> logFileWithPath(const std::string& path);

  // Appends every record of logs() to the file at `path`, creating it with the header when it is
  // missing or empty. False when the path is empty, the file's header is not valid, or the file
  // cannot be created or written; a failed append leaves the file as it was.
  bool writeToFile(const std::string& path) const;
  // Appends `frames`, records already framed as in a file (see appendFrame), likewise.
  bool appendFrames(const std::string& path, security::ByteView frames) const;
  // Adds `record` to `frames` as a file holds it: its length, then its bytes.
  static void appendFrame(security::Bytes& frames, security::ByteView record);
  // Replaces logs() with the records of the file (none when it is not valid or unreadable); an
  // empty path changes nothing.
  void readWithPath(const std::string& path);
  // Replaces logs() with the records framed in `contents`, a whole file's bytes.
  void readFromContents(security::ByteView contents);

  // True when the first 6 bytes of `header` equal this object's magic and version.
  bool isValid(security::ByteView header) const;

  static security::Bytes intToData(std::uint32_t value);
  // The little-endian value of exactly 4 bytes; 0 for any other length.
  static std::uint32_t dataToInt(security::ByteView bytes);

  // Writes the magic into the header.
  void setHeader();
  std::int16_t version() const { return version_; }
  void setVersion(std::int16_t version);
  const std::vector<security::Bytes>& logs() const { return logs_; }
  void setLogs(std::vector<security::Bytes> logs) { logs_ = std::move(logs); }

 private:
  std::array<std::uint8_t, kHeaderSize> header_{};
  std::int16_t version_ = 0;
  std::vector<security::Bytes> logs_;
};
