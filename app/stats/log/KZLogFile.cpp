#include "app/stats/log/KZLogFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>

#include "platform/base/file_descriptor.h"
#include "platform/base/files.h"

namespace files = base::files;

namespace {

constexpr std::uint8_t kMagic[4] = {'K', 'M', 'L', '0'};

void appendLittleEndian(security::Bytes& out, std::uint32_t value) {
  for (int shift = 0; shift < 32; shift += 8)
    out.push_back(static_cast<std::uint8_t>(value >> shift));
}

}  // namespace

KZLogFile::KZLogFile() { setHeader(); }

std::shared_ptr<KZLogFile> KZLogFile::logFile() { return std::make_shared<KZLogFile>(); }

std::shared_ptr<KZLogFile> KZLogFile::logFileWithPath(const std::string& path) {
  if (path.empty()) return nullptr;
  auto file = logFile();
  file->readWithPath(path);
  return file;
}

void KZLogFile::setHeader() { std::copy(std::begin(kMagic), std::end(kMagic), header_.begin()); }

void KZLogFile::setVersion(std::int16_t version) {
  version_ = version;
  auto bits = static_cast<std::uint16_t>(version);
  header_[4] = static_cast<std::uint8_t>(bits & 0xff);
  header_[5] = static_cast<std::uint8_t>(bits >> 8);
}

bool KZLogFile::isValid(security::ByteView header) const {
  return header.size() >= kCheckedHeaderSize &&
         std::equal(header.begin(), header.begin() + kCheckedHeaderSize, header_.begin());
}

security::Bytes KZLogFile::intToData(std::uint32_t value) {
  security::Bytes bytes;
  appendLittleEndian(bytes, value);
  return bytes;
}

std::uint32_t KZLogFile::dataToInt(security::ByteView bytes) {
  if (bytes.size() != 4) return 0;
  const std::uint8_t* b = bytes.data();
  return static_cast<std::uint32_t>(b[0]) | static_cast<std::uint32_t>(b[1]) << 8 |
         static_cast<std::uint32_t>(b[2]) << 16 | static_cast<std::uint32_t>(b[3]) << 24;
}

void KZLogFile::appendFrame(security::Bytes& frames, security::ByteView record) {
  appendLittleEndian(frames, static_cast<std::uint32_t>(record.size()));
  frames.insert(frames.end(), record.begin(), record.end());
}

bool KZLogFile::writeToFile(const std::string& path) const {
  if (path.empty()) return false;
  security::Bytes frames;
  for (const auto& record : logs_) appendFrame(frames, record);
  return appendFrames(path, frames);
}

bool KZLogFile::appendFrames(const std::string& path, security::ByteView frames) const {
  if (path.empty()) return false;
  // All frames go out in one write, so an append is rarely cut between a length and its record.
  files::FileDescriptor fd(::open(path.c_str(), O_RDWR | O_CLOEXEC));
  struct stat info {};
  if (fd && ::fstat(fd.get(), &info) != 0) return false;
  off_t end = 0;
  if (fd && info.st_size > 0) {
    std::uint8_t existing[kHeaderSize];
    ssize_t got = files::readFully(fd.get(), existing);
    if (got < 0 ||
        !isValid(std::span<const std::uint8_t>(existing, static_cast<std::size_t>(got)))) {
      return false;
    }
    end = info.st_size;
  } else {
    // Missing or empty: the file begins with our header.
    fd.reset(::open(path.c_str(), O_RDWR | O_CREAT | O_TRUNC | O_CLOEXEC, 0600));
    if (!fd || !files::writeAll(fd.get(), header_)) return false;
    end = static_cast<off_t>(header_.size());
  }

  if (frames.empty()) return true;
  if (::lseek(fd.get(), end, SEEK_SET) != end ||
      !files::writeAll(fd.get(), std::span<const std::uint8_t>(frames.data(), frames.size()))) {
    // A short append would leave a length that promises more than follows, and every later append
    // would land behind it: cut the file back to what it held.
    (void)!::ftruncate(fd.get(), end);
    return false;
  }
  return true;
}

void KZLogFile::readWithPath(const std::string& path) {
  if (path.empty()) return;
  auto contents = files::readFile(path);
  readFromContents(contents ? security::ByteView(*contents) : security::ByteView());
}

void KZLogFile::readFromContents(security::ByteView contents) {
  logs_.clear();
  if (!isValid(contents.first(kHeaderSize))) return;
  std::size_t offset = std::min(kHeaderSize, contents.size());
  const std::size_t size = contents.size();
  while (size - offset >= 4) {
    std::uint32_t length = dataToInt(std::span<const std::uint8_t>(contents.data() + offset, 4));
    offset += 4;
    // A zero length ends the file as it always did; a length beyond what remains is a record cut
    // short or a damaged prefix, and nothing behind it can be trusted.
    if (length == 0 || length > size - offset) break;
    logs_.emplace_back(contents.data() + offset, contents.data() + offset + length);
    offset += length;
  }
}
