#pragma once
// The byte layout of keyed archives, our own self-describing format:
//
//   archive    := "QVKA" version:u8(=1) value crc32:u32le     (CRC-32 of every byte before it)
//   value      := tag:u8 payload
//     0 null | 1 false | 2 true
//     3 integer   zigzag varint          4 unsigned  varint
//     5 double    8 bytes, IEEE 754 LE   6 text      varint length, UTF-8 bytes
//     7 data      varint length, bytes   8 date      8 bytes: double seconds since 1970, LE
//     9 array     count:u32le value*
//    10 dictionary count:u32le (key value)*
//    11 record    class-name:key count:u32le (key value)*    (a record's fields by archive key)
//   key        := varint length, UTF-8 bytes
//
// The reader checks everything (magic, version, checksum, every length and count against the bytes
// left, nesting depth, nothing after the root) before anyone reads a value, so damaged, truncated
// or foreign bytes read as "no archive", never as a half-read one.

#include <cstdint>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

#include "platform/base/json_fwd.h"
#include "platform/base/value_types.h"

namespace base::archive {

enum class Tag : std::uint8_t {
  Null = 0,
  False = 1,
  True = 2,
  Integer = 3,
  Unsigned = 4,
  Double = 5,
  Text = 6,
  Data = 7,
  Date = 8,
  Array = 9,
  Dictionary = 10,
  Record = 11,
};

inline constexpr int kMaxDepth = 1024;

// Appends values in the layout above. Containers are opened, filled and closed; the count is
// patched in when closed.
class Writer {
 public:
  Writer();

  void writeNull();
  void writeBool(bool value);
  void writeInteger(std::int64_t value);
  void writeUnsigned(std::uint64_t value);
  void writeDouble(double value);
  void writeText(std::string_view text);
  void writeData(std::span<const std::uint8_t> bytes);
  void writeDate(Date date);
  // Any Json value; dates and bytes carried in Json keep their kind, absent is written as null.
  void writeJson(const Json& value);

  // The key of the next entry of an open dictionary or record.
  void writeKey(std::string_view key);
  std::size_t beginArray();
  std::size_t beginDictionary();
  std::size_t beginRecord(std::string_view className);
  void endContainer(std::size_t token, std::uint32_t count);

  // The finished archive (checksum appended); the writer is spent afterwards.
  Bytes finish();

 private:
  void writeVarint(std::uint64_t value);
  Bytes out_;
};

class Reader;

// One value of a checked archive. Cheap to copy; valid while its Reader lives.
class Node {
 public:
  Tag tag() const;
  bool isNull() const { return tag() == Tag::Null; }
  bool isContainer() const;

  // Scalars: nothing when the node holds another kind.
  std::optional<bool> boolean() const;                   // false/true tags only
  std::optional<std::int64_t> integer() const;           // integer and unsigned tags, saturating
  std::optional<std::uint64_t> unsignedInteger() const;  // unsigned, and non-negative integers
  std::optional<double> number() const;                  // any numeric tag (booleans as 0 and 1)
  std::optional<std::string_view> text() const;
  std::optional<std::span<const std::uint8_t>> data() const;
  std::optional<Date> date() const;
  // The class name of a record; empty for other nodes.
  std::string_view className() const;

  // The key this node stands under in its dictionary or record; empty in arrays.
  std::string_view key() const;
  // Entries of an array, dictionary or record.
  std::uint32_t count() const;
  std::vector<Node> children() const;
  // The entry under `key` of a dictionary or record. With a `hint` (start it at 0 and pass it again
  // for the same node) the search starts where the last match ended, so reading keys in the order
  // they were written is linear.
  std::optional<Node> find(std::string_view key, std::uint32_t* hint = nullptr) const;
  // Walks the entries without building a vector.
  template <class F>
  void forEachChild(F&& visit) const;

  // The value as Json (dates and bytes in Json's binary form); nothing when it holds a record.
  std::optional<Json> toJson() const;

 private:
  friend class Reader;
  Node(const Reader* reader, std::uint32_t index) : reader_(reader), index_(index) {}
  const Reader* reader_;
  std::uint32_t index_;
};

// A checked archive. Keeps a view of the bytes it was opened on; they must outlive it.
class Reader {
 public:
  // Nothing when the bytes are not a complete, intact archive.
  static std::optional<Reader> open(std::span<const std::uint8_t> bytes);
  Node root() const { return Node(this, 0); }

 private:
  friend class Node;
  struct Entry {
    Tag tag;
    std::uint32_t next;       // index of the node after this one's subtree
    std::uint32_t count;      // entries of a container
    std::uint32_t keyOffset;  // key under which it stands (record: also its class name below)
    std::uint32_t keyLength;
    std::uint32_t payloadOffset;  // text/data bytes, record class name
    std::uint32_t payloadLength;
    std::uint64_t bits;  // integer/unsigned/double/date bits
  };
  bool parseValue(std::size_t& pos, std::size_t end, int depth, std::uint32_t keyOffset,
                  std::uint32_t keyLength);
  std::span<const std::uint8_t> bytes_;
  std::vector<Entry> entries_;
};

template <class F>
void Node::forEachChild(F&& visit) const {
  const auto& entry = reader_->entries_[index_];
  if (!isContainer()) return;
  std::uint32_t child = index_ + 1;
  for (std::uint32_t i = 0; i < entry.count; ++i) {
    visit(Node(reader_, child));
    child = reader_->entries_[child].next;
  }
}

}  // namespace base::archive
