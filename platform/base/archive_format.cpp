/*
 * Values are flattened into one tagged byte buffer closed by a CRC-32, and read back through a
 * flat index of entries instead of a tree of objects. The writer only appends, except for
 * container counts and the checksum, which fill bytes set aside first. Opening an archive checks
 * its frame and then parses all of it once, recording each value before its children, so a
 * container's first child sits at the next index and `next` leads past a whole subtree. Nodes are
 * a reader pointer and an index, and look up entries and bytes on demand.
 */
#include "platform/base/archive_format.h"

#include <zlib.h>

#include <climits>
#include <cstring>
#include <limits>

#include "platform/base/value.h"

namespace base::archive {
namespace {

constexpr std::uint8_t kMagic[4] = {'Q', 'V', 'K', 'A'};
constexpr std::uint8_t kVersion = 1;
// The four magic bytes and the version byte; the root value starts at this offset.
constexpr std::size_t kHeaderSize = 5;
constexpr std::size_t kChecksumSize = 4;

std::uint32_t checksum(const std::uint8_t* data, std::size_t size) {
  uLong crc = crc32(0L, Z_NULL, 0);
  while (size > 0) {
    // zlib takes the length as a uInt, which may be narrower than size_t, so larger buffers are
    // fed in pieces with the running CRC carried along.
    uInt chunk = static_cast<uInt>(std::min<std::size_t>(size, std::numeric_limits<uInt>::max()));
    crc = crc32(crc, data, chunk);
    data += chunk;
    size -= chunk;
  }
  return static_cast<std::uint32_t>(crc);
}

std::uint64_t doubleBits(double value) {
  std::uint64_t bits;
  std::memcpy(&bits, &value, sizeof bits);
  return bits;
}

double bitsDouble(std::uint64_t bits) {
  double value;
  std::memcpy(&value, &bits, sizeof value);
  return value;
}

// Overwrites four bytes that must already exist at `at`, low byte first whatever the host's order;
// callers resize the buffer beforehand.
void appendU32(Bytes& out, std::size_t at, std::uint32_t value) {
  for (int i = 0; i < 4; ++i) out[at + i] = static_cast<std::uint8_t>(value >> (8 * i));
}

}  // namespace

// ---- Writer

Writer::Writer() {
  out_.reserve(256);
  out_.insert(out_.end(), std::begin(kMagic), std::end(kMagic));
  out_.push_back(kVersion);
}

// Emits seven bits per byte, lowest group first, with the high bit set while more follow. 300
// becomes AC 02; zero still takes one byte.
void Writer::writeVarint(std::uint64_t value) {
  while (value >= 0x80) {
    out_.push_back(static_cast<std::uint8_t>(value | 0x80));
    value >>= 7;
  }
  out_.push_back(static_cast<std::uint8_t>(value));
}

void Writer::writeNull() { out_.push_back(static_cast<std::uint8_t>(Tag::Null)); }

void Writer::writeBool(bool value) {
  out_.push_back(static_cast<std::uint8_t>(value ? Tag::True : Tag::False));
}

void Writer::writeInteger(std::int64_t value) {
  out_.push_back(static_cast<std::uint8_t>(Tag::Integer));
  // Zigzag keeps small negative numbers short: 0, -1, 1, -2 become 0, 1, 2, 3. The left shift is
  // done unsigned because the top bit may be lost; `value >> 63` is all ones for negatives and
  // flips the rest.
  writeVarint((static_cast<std::uint64_t>(value) << 1) ^ static_cast<std::uint64_t>(value >> 63));
}

void Writer::writeUnsigned(std::uint64_t value) {
  out_.push_back(static_cast<std::uint8_t>(Tag::Unsigned));
  writeVarint(value);
}

void Writer::writeDouble(double value) {
  out_.push_back(static_cast<std::uint8_t>(Tag::Double));
  std::uint64_t bits = doubleBits(value);
  for (int i = 0; i < 8; ++i) out_.push_back(static_cast<std::uint8_t>(bits >> (8 * i)));
}

void Writer::writeText(std::string_view text) {
  out_.push_back(static_cast<std::uint8_t>(Tag::Text));
  // The length counts bytes, not characters, so the reader can skip the text without decoding it.
  writeVarint(text.size());
  out_.insert(out_.end(), text.begin(), text.end());
}

void Writer::writeData(std::span<const std::uint8_t> bytes) {
  out_.push_back(static_cast<std::uint8_t>(Tag::Data));
  writeVarint(bytes.size());
  out_.insert(out_.end(), bytes.begin(), bytes.end());
}

void Writer::writeDate(Date date) {
  out_.push_back(static_cast<std::uint8_t>(Tag::Date));
  std::uint64_t bits = doubleBits(date.secondsSince1970);
  for (int i = 0; i < 8; ++i) out_.push_back(static_cast<std::uint8_t>(bits >> (8 * i)));
}

void Writer::writeJson(const Json& value) {
  switch (value.type()) {
    case Json::value_t::boolean:
      writeBool(value.get<bool>());
      break;
    case Json::value_t::number_integer:
      writeInteger(value.get<std::int64_t>());
      break;
    case Json::value_t::number_unsigned:
      writeUnsigned(value.get<std::uint64_t>());
      break;
    case Json::value_t::number_float:
      writeDouble(value.get<double>());
      break;
    case Json::value_t::string:
      writeText(value.get_ref<const std::string&>());
      break;
    case Json::value_t::binary:
      // Json's binary type carries both dates and plain bytes, so the date test has to come first
      // or a date would lose its kind.
      if (auto date = dateValue(value))
        writeDate(*date);
      else
        writeData(value.get_binary());
      break;
    case Json::value_t::array: {
      std::size_t token = beginArray();
      for (const auto& element : value) writeJson(element);
      endContainer(token, static_cast<std::uint32_t>(value.size()));
      break;
    }
    case Json::value_t::object: {
      std::size_t token = beginDictionary();
      for (const auto& [key, element] : value.items()) {
        writeKey(key);
        writeJson(element);
      }
      endContainer(token, static_cast<std::uint32_t>(value.size()));
      break;
    }
    // Null lands here together with any other type not listed above.
    default:
      writeNull();
      break;
  }
}

// Keys carry no tag: the reader knows from its position inside a dictionary or record that one
// comes next.
void Writer::writeKey(std::string_view key) {
  writeVarint(key.size());
  out_.insert(out_.end(), key.begin(), key.end());
}

std::size_t Writer::beginArray() {
  out_.push_back(static_cast<std::uint8_t>(Tag::Array));
  // Four zero bytes hold the place of the count. The returned token is their offset rather than a
  // pointer, since the buffer may move as entries are appended.
  out_.resize(out_.size() + 4);
  return out_.size() - 4;
}

std::size_t Writer::beginDictionary() {
  out_.push_back(static_cast<std::uint8_t>(Tag::Dictionary));
  out_.resize(out_.size() + 4);
  return out_.size() - 4;
}

std::size_t Writer::beginRecord(std::string_view className) {
  out_.push_back(static_cast<std::uint8_t>(Tag::Record));
  writeKey(className);
  out_.resize(out_.size() + 4);
  return out_.size() - 4;
}

// `count` must equal the entries really written, a key with its value counting as one, because the
// reader parses exactly that many.
void Writer::endContainer(std::size_t token, std::uint32_t count) { appendU32(out_, token, count); }

Bytes Writer::finish() {
  // Computed before the buffer grows, so the checksum covers the header and value but not itself.
  std::uint32_t crc = checksum(out_.data(), out_.size());
  std::size_t at = out_.size();
  out_.resize(at + 4);
  appendU32(out_, at, crc);
  return std::move(out_);
}

// ---- Reader

std::optional<Reader> Reader::open(std::span<const std::uint8_t> bytes) {
  // The smallest archive is 10 bytes: 5 of header, a one-byte value such as null, and 4 of
  // checksum. The upper limit lets entries keep offsets and indexes in 32 bits.
  if (bytes.size() < kHeaderSize + 1 + kChecksumSize || bytes.size() > UINT32_MAX)
    return std::nullopt;
  if (std::memcmp(bytes.data(), kMagic, sizeof kMagic) != 0 || bytes[4] != kVersion)
    return std::nullopt;
  std::size_t end = bytes.size() - kChecksumSize;
  std::uint32_t stored = 0;
  for (int i = 0; i < 4; ++i) stored |= static_cast<std::uint32_t>(bytes[end + i]) << (8 * i);
  if (stored != checksum(bytes.data(), end)) return std::nullopt;

  Reader reader;
  reader.bytes_ = bytes;
  // Only a guess of one entry per eight bytes; the vector grows when values are smaller.
  reader.entries_.reserve(end / 8 + 1);
  std::size_t pos = kHeaderSize;
  // The root is parsed at depth 0 without a key and becomes entry 0, which root() relies on.
  // Ending anywhere but at the checksum means stray bytes follow the root.
  if (!reader.parseValue(pos, end, 0, 0, 0) || pos != end) return std::nullopt;
  return reader;
}

// Parses one value at `pos`, appends its entry, then recurses for children, leaving `pos` just
// past the value. A failure leaves entries half filled, which is harmless because open() drops the
// whole reader.
bool Reader::parseValue(std::size_t& pos, std::size_t end, int depth, std::uint32_t keyOffset,
                        std::uint32_t keyLength) {
  if (depth > kMaxDepth || pos >= end) return false;
  auto readVarint = [&](std::uint64_t& value) {
    value = 0;
    for (int shift = 0; shift < 64; shift += 7) {
      if (pos >= end) return false;
      std::uint8_t byte = bytes_[pos++];
      value |= static_cast<std::uint64_t>(byte & 0x7f) << shift;
      // The tenth byte arrives at shift 63, where only one bit still fits, so anything above 1
      // would overflow 64 bits. A tenth byte that asks for another ends the loop and fails.
      if (!(byte & 0x80)) return shift < 63 || byte <= 1;
    }
    return false;
  };
  auto readFixed = [&](int size, std::uint64_t& value) {
    // `pos` never passes `end`, so the subtraction cannot wrap.
    if (end - pos < static_cast<std::size_t>(size)) return false;
    value = 0;
    for (int i = 0; i < size; ++i) value |= static_cast<std::uint64_t>(bytes_[pos + i]) << (8 * i);
    pos += size;
    return true;
  };
  auto readSpan = [&](std::uint32_t& offset, std::uint32_t& length) {
    std::uint64_t size = 0;
    // Compared with the bytes left rather than through `pos + size`, which could wrap for a huge
    // length.
    if (!readVarint(size) || size > end - pos) return false;
    offset = static_cast<std::uint32_t>(pos);
    length = static_cast<std::uint32_t>(size);
    pos += size;
    return true;
  };

  std::uint8_t rawTag = bytes_[pos++];
  // Tags run without gaps from 0 to Record, so one comparison rejects every unknown byte before
  // the cast.
  if (rawTag > static_cast<std::uint8_t>(Tag::Record)) return false;
  std::size_t index = entries_.size();
  entries_.push_back(Entry{static_cast<Tag>(rawTag), 0, 0, keyOffset, keyLength, 0, 0, 0});

  // Entries may move while children are parsed, so fields are written through the index.
  auto entry = [&]() -> Entry& { return entries_[index]; };
  switch (entry().tag) {
    case Tag::Null:
    case Tag::False:
    case Tag::True:
      break;
    case Tag::Integer:
    case Tag::Unsigned: {
      std::uint64_t value = 0;
      if (!readVarint(value)) return false;
      // An Integer is kept in zigzag form here; Node::integer() decodes it when asked.
      entry().bits = value;
      break;
    }
    case Tag::Double:
    case Tag::Date: {
      std::uint64_t value = 0;
      if (!readFixed(8, value)) return false;
      entry().bits = value;
      break;
    }
    case Tag::Text:
    case Tag::Data: {
      std::uint32_t offset = 0, length = 0;
      if (!readSpan(offset, length)) return false;
      entry().payloadOffset = offset;
      entry().payloadLength = length;
      break;
    }
    case Tag::Array:
    case Tag::Dictionary:
    case Tag::Record: {
      // A record's class name comes before its count and uses the payload fields that text and
      // data use.
      if (entry().tag == Tag::Record) {
        std::uint32_t offset = 0, length = 0;
        if (!readSpan(offset, length)) return false;
        entry().payloadOffset = offset;
        entry().payloadLength = length;
      }
      std::uint64_t count = 0;
      if (!readFixed(4, count)) return false;
      // Every entry takes at least one byte, so a larger count is a lie.
      if (count > end - pos) return false;
      entry().count = static_cast<std::uint32_t>(count);
      // Array elements keep a zero key offset and length, so their key() is an empty view.
      bool keyed = entry().tag != Tag::Array;
      for (std::uint64_t i = 0; i < count; ++i) {
        std::uint32_t childKeyOffset = 0, childKeyLength = 0;
        if (keyed && !readSpan(childKeyOffset, childKeyLength)) return false;
        if (!parseValue(pos, end, depth + 1, childKeyOffset, childKeyLength)) return false;
      }
      break;
    }
  }
  // All descendants have been appended by now, so the size is the index of whatever follows. For
  // an array of two numbers at index 0, the children are 1 and 2 and `next` is 3.
  entries_[index].next = static_cast<std::uint32_t>(entries_.size());
  return true;
}

// ---- Node

Tag Node::tag() const { return reader_->entries_[index_].tag; }

bool Node::isContainer() const {
  Tag t = tag();
  return t == Tag::Array || t == Tag::Dictionary || t == Tag::Record;
}

std::optional<bool> Node::boolean() const {
  if (tag() == Tag::True) return true;
  if (tag() == Tag::False) return false;
  return std::nullopt;
}

std::optional<std::int64_t> Node::integer() const {
  std::uint64_t bits = reader_->entries_[index_].bits;
  // Undoes the zigzag: `~(bits & 1) + 1` is zero for even bits and all ones for odd. Bits 3 give 1
  // flipped, which is -2.
  if (tag() == Tag::Integer) return static_cast<std::int64_t>((bits >> 1) ^ (~(bits & 1) + 1));
  if (tag() == Tag::Unsigned)
    return bits > static_cast<std::uint64_t>(LLONG_MAX) ? LLONG_MAX
                                                        : static_cast<std::int64_t>(bits);
  return std::nullopt;
}

std::optional<std::uint64_t> Node::unsignedInteger() const {
  // Read directly from the bits, since integer() would clamp values above LLONG_MAX.
  if (tag() == Tag::Unsigned) return reader_->entries_[index_].bits;
  if (auto value = integer(); value && *value >= 0) return static_cast<std::uint64_t>(*value);
  return std::nullopt;
}

std::optional<double> Node::number() const {
  switch (tag()) {
    case Tag::Double:
      return bitsDouble(reader_->entries_[index_].bits);
    case Tag::Unsigned:
      // A double holds 53 significant bits, so larger whole numbers may be rounded here and in the
      // Integer case.
      return static_cast<double>(reader_->entries_[index_].bits);
    case Tag::Integer:
      return static_cast<double>(*integer());
    case Tag::True:
      return 1.0;
    case Tag::False:
      return 0.0;
    default:
      return std::nullopt;
  }
}

std::optional<std::string_view> Node::text() const {
  if (tag() != Tag::Text) return std::nullopt;
  const auto& entry = reader_->entries_[index_];
  // The view points into the bytes the reader was opened on; nothing is copied, and no terminating
  // zero follows.
  return std::string_view(
      reinterpret_cast<const char*>(reader_->bytes_.data()) + entry.payloadOffset,
      entry.payloadLength);
}

std::optional<std::span<const std::uint8_t>> Node::data() const {
  if (tag() != Tag::Data) return std::nullopt;
  const auto& entry = reader_->entries_[index_];
  return reader_->bytes_.subspan(entry.payloadOffset, entry.payloadLength);
}

std::optional<Date> Node::date() const {
  if (tag() != Tag::Date) return std::nullopt;
  return Date{bitsDouble(reader_->entries_[index_].bits)};
}

std::string_view Node::className() const {
  if (tag() != Tag::Record) return {};
  const auto& entry = reader_->entries_[index_];
  return std::string_view(
      reinterpret_cast<const char*>(reader_->bytes_.data()) + entry.payloadOffset,
      entry.payloadLength);
}

std::string_view Node::key() const {
  const auto& entry = reader_->entries_[index_];
  return std::string_view(reinterpret_cast<const char*>(reader_->bytes_.data()) + entry.keyOffset,
                          entry.keyLength);
}

std::uint32_t Node::count() const { return isContainer() ? reader_->entries_[index_].count : 0; }

std::vector<Node> Node::children() const {
  std::vector<Node> nodes;
  nodes.reserve(count());
  forEachChild([&](Node child) { nodes.push_back(child); });
  return nodes;
}

std::optional<Node> Node::find(std::string_view key, std::uint32_t* hint) const {
  if (tag() != Tag::Dictionary && tag() != Tag::Record) return std::nullopt;
  const auto& entries = reader_->entries_;
  std::uint32_t first = index_ + 1;
  std::uint32_t end = entries[index_].next;
  // A hint outside this node's subtree, including the initial 0, falls back to the first child.
  // One inside must be the start of a direct child, as left by an earlier call on this node.
  std::uint32_t child = hint && *hint > index_ && *hint < end ? *hint : first;
  // Goes round the siblings at most once, so a hint past the wanted key still finds it. A missing
  // key costs a full lap and leaves the hint unchanged.
  for (std::uint32_t step = 0, count = entries[index_].count; step < count; ++step) {
    Node node(reader_, child);
    // Advanced before the comparison so a match can store its following sibling. With plain values
    // under a, b and c at 1, 2 and 3, finding b leaves 3, where c matches at once.
    child = entries[child].next;
    if (node.key() == key) {
      if (hint) *hint = child;
      return node;
    }
    // After the last child `next` equals `end`, so the search wraps to the first.
    if (child >= end) child = first;
  }
  return std::nullopt;
}

// Recurses through containers and copies text and bytes, so the result does not depend on the
// archive's bytes. A record at any depth makes the whole result empty, not just its own place.
std::optional<Json> Node::toJson() const {
  switch (tag()) {
    case Tag::Null:
      return Json(nullptr);
    case Tag::False:
      return Json(false);
    case Tag::True:
      return Json(true);
    case Tag::Integer:
      return Json(*integer());
    case Tag::Unsigned:
      // Taken from the raw bits to keep values beyond the signed range intact.
      return Json(reader_->entries_[index_].bits);
    case Tag::Double:
      return Json(*number());
    case Tag::Text:
      return Json(std::string(*text()));
    case Tag::Data: {
      auto bytes = *data();
      return jsonData(Bytes(bytes.begin(), bytes.end()));
    }
    case Tag::Date:
      return jsonDate(*date());
    case Tag::Array: {
      Json array = Json::array();
      bool ok = true;
      forEachChild([&](Node child) {
        // forEachChild cannot be stopped early, so after a failure the remaining visits do
        // nothing.
        if (!ok) return;
        auto value = child.toJson();
        if (value)
          array.push_back(std::move(*value));
        else
          ok = false;
      });
      if (!ok) return std::nullopt;
      return array;
    }
    case Tag::Dictionary: {
      Json object = Json::object();
      bool ok = true;
      forEachChild([&](Node child) {
        if (!ok) return;
        auto value = child.toJson();
        // If a key occurs twice, the later value replaces the earlier one, whereas find() without
        // a hint returns the earlier.
        if (value)
          object[std::string(child.key())] = std::move(*value);
        else
          ok = false;
      });
      if (!ok) return std::nullopt;
      return object;
    }
    case Tag::Record:
      return std::nullopt;
  }
  return std::nullopt;
}

}  // namespace base::archive
