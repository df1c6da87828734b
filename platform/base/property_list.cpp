/*
 * Turns property-list bytes into Json values and back. Reading first scans the raw bytes, binary
 * by its offset table and XML by its tags, and only then lets libplist build a tree, which toJson
 * copies node by node. Writing goes the other way: toPlist builds a tree that libplist serializes
 * in the wanted format. One value that cannot be converted, however deep, fails the entire read or
 * write, without a partial result.
 */
#include "platform/base/property_list.h"

#include <plist/plist.h>

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdlib>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/base/text.h"
#include "platform/base/value.h"

namespace base {
namespace {

// Property-list dates count from 2001-01-01, ours from 1970-01-01.
constexpr double kSecondsFrom1970To2001 = 978307200.0;
// Both scans, toJson and toPlist share this bound, so a tree the scans let through does not fail
// toJson for its depth: a leaf inside 512 nested XML arrays sits at depth 512, which toJson still
// takes.
constexpr int kMaxDepth = 512;

struct PlistFree {
  void operator()(void* node) const { plist_free(static_cast<plist_t>(node)); }
};
using PlistPtr = std::unique_ptr<void, PlistFree>;

// libplist parses binary nesting and frees every tree by recursion, copies out every shared
// reference and asserts on odd keys, so a crafted file nested a hundred thousand deep overflows
// the stack, one whose arrays refer twice to the next grows without bound and one with a NUL in a
// key aborts. These checks walk the structure without recursion first and refuse all three.
std::uint64_t readBigEndian(std::span<const std::uint8_t> bytes, std::size_t at, std::size_t size) {
  // Does no bounds check: callers make sure that `at + size` stays within `bytes` and that `size`
  // is at most 8. The bytes 01 02 give 258.
  std::uint64_t value = 0;
  for (std::size_t i = 0; i < size; ++i) value = (value << 8) | bytes[at + i];
  return value;
}

bool binaryStructureSafe(std::span<const std::uint8_t> bytes) {
  constexpr std::size_t kHeader = 8, kTrailer = 32;
  // The last 32 bytes give the widths of offsets and references, the object count, the root object
  // and the start of the offset table. Shorter input would make the subtraction below wrap.
  if (bytes.size() < kHeader + kTrailer) return false;
  std::size_t trailer = bytes.size() - kTrailer;
  std::size_t offsetSize = bytes[trailer + 6];
  std::size_t refSize = bytes[trailer + 7];
  std::uint64_t objects = readBigEndian(bytes, trailer + 8, 8);
  std::uint64_t top = readBigEndian(bytes, trailer + 16, 8);
  std::uint64_t table = readBigEndian(bytes, trailer + 24, 8);
  // Dividing the table's room by the entry width avoids the overflow that `objects * offsetSize`
  // could have. Once this passes, each object's offset entry lies before the trailer, and the
  // input size bounds the vectors allocated below.
  if (offsetSize < 1 || offsetSize > 8 || refSize < 1 || refSize > 8 || objects == 0 ||
      top >= objects || objects > trailer || table < kHeader || table > trailer ||
      (trailer - table) / offsetSize < objects) {
    return false;
  }
  auto offsetOf = [&](std::uint64_t object) {
    return readBigEndian(bytes, table + object * offsetSize, offsetSize);
  };
  // libplist aborts on a dictionary key holding a NUL or one that does not convert to UTF-8, so
  // keys must be ASCII or well-formed UTF-16 texts without NULs.
  auto validKey = [&](std::uint64_t object) {
    if (object >= objects) return false;
    std::uint64_t at = offsetOf(object);
    if (at < kHeader || at >= table) return false;
    std::uint8_t kind = bytes[at] >> 4;
    if (kind != 0x5 && kind != 0x6) return false;
    std::uint64_t length = bytes[at] & 0xf;
    std::uint64_t position = at + 1;
    // A low nibble of 15 means that the length follows as an integer object: 0x5F 0x10 0x14 is an
    // ASCII text of 20 bytes that starts at `at + 3`. The size exponent may be at most 3, since
    // readBigEndian fills 8 bytes.
    if (length == 0xf) {
      if (position >= table || (bytes[position] >> 4) != 0x1 || (bytes[position] & 0xf) > 3)
        return false;
      std::size_t size = std::size_t{1} << (bytes[position] & 0xf);
      if (table - position - 1 < size) return false;
      length = readBigEndian(bytes, position + 1, size);
      position += 1 + size;
    }
    std::uint64_t unit = kind == 0x5 ? 1 : 2;
    if (length > (table - position) / unit) return false;
    for (std::uint64_t i = 0; i < length; ++i) {
      std::uint32_t code =
          static_cast<std::uint32_t>(readBigEndian(bytes, position + i * unit, unit));
      if (code == 0 || (kind == 0x5 && code > 0x7f)) return false;
      if (code >= 0xdc00 && code <= 0xdfff) return false;  // a low surrogate without its high one
      // A high surrogate needs a low one right after it. The extra `++i` steps over that low one,
      // which the check above would otherwise refuse as unpaired on the next turn.
      if (code >= 0xd800 && code <= 0xdbff) {
        if (i + 1 == length) return false;
        std::uint32_t low =
            static_cast<std::uint32_t>(readBigEndian(bytes, position + (i + 1) * unit, unit));
        if (low < 0xdc00 || low > 0xdfff) return false;
        ++i;
      }
    }
    return true;
  };
  // The references held by a container object; false when they do not fit the object area.
  auto references = [&](std::uint64_t object, std::size_t& first, std::uint64_t& count) {
    std::uint64_t at = offsetOf(object);
    if (at < kHeader || at >= table) return false;
    std::uint8_t marker = bytes[at];
    std::uint8_t kind = marker >> 4;
    count = 0;
    if (kind != 0xA && kind != 0xC && kind != 0xD) return true;
    count = marker & 0xf;
    std::uint64_t position = at + 1;
    if (count == 0xf) {
      if (position >= table || (bytes[position] >> 4) != 0x1 || (bytes[position] & 0xf) > 3)
        return false;
      std::size_t size = std::size_t{1} << (bytes[position] & 0xf);
      if (table - position - 1 < size) return false;
      count = readBigEndian(bytes, position + 1, size);
      position += 1 + size;
    }
    if (kind == 0xD) {
      // A dictionary stores its key references first and then as many value references, so 0xD2
      // yields four. Comparing with `table` beforehand keeps the doubling from overflowing.
      if (count > table) return false;
      count *= 2;
    }
    if (count > (table - position) / refSize) return false;
    first = static_cast<std::size_t>(position);
    if (kind == 0xD) {
      for (std::uint64_t i = 0; i < count / 2; ++i) {
        if (!validKey(readBigEndian(bytes, first + i * refSize, refSize))) return false;
      }
    }
    return true;
  };

  // Heights of finished objects (0: not visited, -1: on the path, so a reference back is a cycle),
  // and how many nodes each becomes once shared references are copied out, as libplist does.
  constexpr std::uint64_t kMaxNodes = 1'000'000;
  // An object is entered at most once; later references use its stored height and node count, so
  // the walk stays linear in the number of references. A chain of arrays that each refer twice to
  // the next, ending in one leaf, makes 524287 nodes with 18 arrays and 1048575 with 19, which is
  // over the limit.
  std::vector<int> height(static_cast<std::size_t>(objects), 0);
  std::vector<std::uint64_t> nodes(static_cast<std::size_t>(objects), 0);
  // One open object: `next` is the reference to look at, `tallest` the greatest height among its
  // finished children, and `nodes` starts at 1 for the object itself.
  struct Frame {
    std::uint64_t object;
    std::size_t first;
    std::uint64_t count;
    std::uint64_t next;
    int tallest;
    std::uint64_t nodes;
  };
  std::vector<Frame> path;
  auto enter = [&](std::uint64_t object) {
    Frame frame{object, 0, 0, 0, 0, 1};
    if (!references(object, frame.first, frame.count)) return false;
    height[object] = -1;
    path.push_back(frame);
    return static_cast<int>(path.size()) <= kMaxDepth;
  };
  auto addChild = [](Frame& frame, int childHeight, std::uint64_t childNodes) {
    frame.tallest = std::max(frame.tallest, childHeight);
    frame.nodes += childNodes;
    return frame.nodes <= kMaxNodes;
  };
  if (!enter(top)) return false;
  while (!path.empty()) {
    Frame& frame = path.back();
    // Leaves get here at once, with `next` and `count` both 0, and end with height 1. The frame is
    // copied before the pop because `frame` refers into `path`; its totals then go to the parent.
    if (frame.next == frame.count) {
      height[frame.object] = frame.tallest + 1;
      nodes[frame.object] = frame.nodes;
      Frame finished = frame;
      path.pop_back();
      if (!path.empty() && !addChild(path.back(), finished.tallest + 1, finished.nodes))
        return false;
      continue;
    }
    std::uint64_t child = readBigEndian(bytes, frame.first + frame.next * refSize, refSize);
    // Must come before enter(child), whose push_back may move the frames and leave `frame`
    // dangling.
    ++frame.next;
    if (child >= objects || height[child] < 0) return false;
    if (height[child] > 0) {
      // A finished child is not walked again, so its height stands for the levels below it: 510
      // open objects and a height of 3 make 513 and are refused.
      if (static_cast<int>(path.size()) + height[child] > kMaxDepth) return false;
      if (!addChild(frame, height[child], nodes[child])) return false;
      continue;
    }
    if (!enter(child)) return false;
  }
  return true;
}

// The same bound for XML, counted over the text: open container elements minus closed ones.
bool xmlNestingWithinLimit(std::string_view text) {
  int depth = 0;
  for (std::size_t at = text.find('<'); at != std::string_view::npos; at = text.find('<', at + 1)) {
    std::string_view tag = text.substr(at + 1);
    bool closing = !tag.empty() && tag.front() == '/';
    if (closing) tag.remove_prefix(1);
    // The character after the name must end it, so that `<dictionary>` is not counted as a dict.
    // `<dict/>` opens nothing, and elements other than these two do not add to the depth.
    std::size_t nameLength = tag.starts_with("array") ? 5 : tag.starts_with("dict") ? 4 : 0;
    if (nameLength == 0 || tag.size() <= nameLength) continue;
    char after = tag[nameLength];
    if (after != '>' && after != ' ' && after != '\t' && after != '\n' && after != '\r' &&
        after != '/')
      continue;
    if (closing) {
      --depth;
    } else if (after != '/' && ++depth > kMaxDepth) {
      return false;
    }
  }
  return true;
}

std::optional<Json> toJson(plist_t node, int depth) {
  if (!node || depth > kMaxDepth) return std::nullopt;
  switch (plist_get_node_type(node)) {
    case PLIST_BOOLEAN: {
      std::uint8_t value = 0;
      plist_get_bool_val(node, &value);
      return Json(value != 0);
    }
    case PLIST_UINT:
    case PLIST_UID: {
      std::uint64_t value = 0;
      if (plist_get_node_type(node) == PLIST_UID)
        plist_get_uid_val(node, &value);
      else
        plist_get_uint_val(node, &value);
      // The unsigned value's bits are taken as signed, so 18446744073709551615 comes out as -1;
      // the cast of a negative number in toPlist is the inverse.
      return Json(static_cast<std::int64_t>(value));
    }
    case PLIST_REAL: {
      double value = 0;
      plist_get_real_val(node, &value);
      return Json(value);
    }
    case PLIST_STRING:
    case PLIST_KEY: {
      std::uint64_t length = 0;
      const char* text = plist_get_string_ptr(node, &length);
      if (!text) return Json("");
      std::string value(text, length);
      if (!isValidUtf8(value)) return std::nullopt;
      return Json(std::move(value));
    }
    case PLIST_DATA: {
      std::uint64_t length = 0;
      const char* bytes = plist_get_data_ptr(node, &length);
      auto* begin = reinterpret_cast<const std::uint8_t*>(bytes);
      return jsonData(bytes ? Bytes(begin, begin + length) : Bytes());
    }
    case PLIST_DATE: {
      std::int32_t seconds = 0, microseconds = 0;
      plist_get_date_val(node, &seconds, &microseconds);
      return jsonDate(Date{kSecondsFrom1970To2001 + seconds + microseconds / 1e6});
    }
    case PLIST_ARRAY: {
      Json array = Json::array();
      std::uint32_t size = plist_array_get_size(node);
      for (std::uint32_t i = 0; i < size; ++i) {
        auto element = toJson(plist_array_get_item(node, i), depth + 1);
        if (!element) return std::nullopt;
        array.push_back(std::move(*element));
      }
      return array;
    }
    case PLIST_DICT: {
      Json object = Json::object();
      plist_dict_iter iterator = nullptr;
      plist_dict_new_iter(node, &iterator);
      if (!iterator) return object;
      std::optional<Json> result = object;
      while (true) {
        char* key = nullptr;
        plist_t value = nullptr;
        plist_dict_next_item(node, iterator, &key, &value);
        // The end of the dictionary shows as a null key. libplist hands over each key as its own
        // allocation, which is freed here or after the copy into `name`.
        if (!key || !value) {
          std::free(key);
          break;
        }
        std::string name(key);
        std::free(key);
        auto element = toJson(value, depth + 1);
        if (!element || !isValidUtf8(name)) {
          // Leaves the loop instead of returning, so that the iterator is still freed below.
          result.reset();
          break;
        }
        (*result)[name] = std::move(*element);
      }
      std::free(iterator);
      return result;
    }
    default:
      return std::nullopt;
  }
}

// A libplist node for `value`; nothing for what a property list cannot hold.
PlistPtr toPlist(const Json& value, int depth, std::string& problem) {
  // `problem` gets a phrase that writePropertyList puts after "Cannot write "; the innermost
  // failure sets it and the callers pass it up unchanged.
  if (depth > kMaxDepth) {
    problem = "nested too deeply";
    return nullptr;
  }
  switch (value.type()) {
    case Json::value_t::boolean:
      return PlistPtr(plist_new_bool(value.get<bool>()));
    case Json::value_t::number_integer:
      return PlistPtr(plist_new_uint(static_cast<std::uint64_t>(value.get<std::int64_t>())));
    case Json::value_t::number_unsigned:
      return PlistPtr(plist_new_uint(value.get<std::uint64_t>()));
    case Json::value_t::number_float:
      return PlistPtr(plist_new_real(value.get<double>()));
    case Json::value_t::string: {
      const auto& text = value.get_ref<const std::string&>();
      // plist_new_string reads up to the first NUL, so a text holding one would be cut short; it
      // is refused with the same message.
      if (!isValidUtf8(text) || text.find('\0') != std::string::npos) {
        problem = "a text that is not UTF-8";
        return nullptr;
      }
      return PlistPtr(plist_new_string(text.c_str()));
    }
    case Json::value_t::binary: {
      if (auto date = dateValue(value)) {
        // Rounding down keeps the fraction non-negative before 2001: -0.25 becomes second -1 and
        // 750000 microseconds. The range test must precede the cast to int32, which is undefined
        // for a double that does not fit, and isfinite catches NaN, for which both comparisons are
        // false.
        double since2001 = date->secondsSince1970 - kSecondsFrom1970To2001;
        double seconds = std::floor(since2001);
        if (!std::isfinite(seconds) || seconds < INT32_MIN || seconds > INT32_MAX) {
          problem = "a date out of range";
          return nullptr;
        }
        auto microseconds = static_cast<std::int32_t>(std::llround((since2001 - seconds) * 1e6));
        // Rounding can reach a full second, as 0.9999997 gives 1000000, so it is carried into
        // `seconds` unless that is already the largest int32.
        if (microseconds >= 1000000) {
          if (seconds == INT32_MAX) {
            problem = "a date out of range";
            return nullptr;
          }
          seconds += 1;
          microseconds -= 1000000;
        }
        return PlistPtr(plist_new_date(static_cast<std::int32_t>(seconds), microseconds));
      }
      const auto& bytes = value.get_binary();
      return PlistPtr(plist_new_data(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
    }
    case Json::value_t::array: {
      PlistPtr array(plist_new_array());
      for (const Json& element : value) {
        PlistPtr item = toPlist(element, depth + 1, problem);
        // On a failed element `array` frees itself and the items appended so far. release() hands
        // the item to the container, which frees it from then on.
        if (!item) return nullptr;
        plist_array_append_item(array.get(), item.release());
      }
      return array;
    }
    case Json::value_t::object: {
      PlistPtr dict(plist_new_dict());
      for (auto it = value.begin(); it != value.end(); ++it) {
        if (!isValidUtf8(it.key()) || it.key().find('\0') != std::string::npos) {
          problem = "a key that is not UTF-8";
          return nullptr;
        }
        PlistPtr item = toPlist(it.value(), depth + 1, problem);
        if (!item) return nullptr;
        plist_dict_set_item(dict.get(), it.key().c_str(), item.release());
      }
      return dict;
    }
    default:
      problem = "null or absent";
      return nullptr;
  }
}

}  // namespace

std::optional<Json> readPropertyList(std::span<const std::uint8_t> bytes, Error* error,
                                     PropertyListFormat* format) {
  auto fail = [&](const char* description) -> std::optional<Json> {
    if (error) *error = Error(kPropertyListErrorDomain, kPropertyListReadError, description);
    return std::nullopt;
  };
  // libplist takes 32-bit lengths, so the cast below would cut a larger size.
  if (bytes.empty() || bytes.size() > UINT32_MAX) return fail("Not a property list.");
  const char* data = reinterpret_cast<const char*>(bytes.data());
  auto length = static_cast<std::uint32_t>(bytes.size());
  bool binary = plist_is_binary(data, length) != 0;
  if (binary ? !binaryStructureSafe(bytes)
             : !xmlNestingWithinLimit(std::string_view(data, length))) {
    return fail("Not a property list, or nested too deeply.");
  }
  plist_t root = nullptr;
  if (binary)
    plist_from_bin(data, length, &root);
  else
    plist_from_xml(data, length, &root);
  // Takes the tree at once, so that each return below frees it; the Json result does not depend on
  // it.
  PlistPtr owner(root);
  if (!root) return fail("Not a property list.");
  auto value = toJson(root, 0);
  if (!value) return fail("The property list holds values that cannot be read.");
  // Set on success alone: after a failure the caller's variable keeps its old value.
  if (format) *format = binary ? PropertyListFormat::Binary : PropertyListFormat::Xml;
  return value;
}

std::optional<Bytes> writePropertyList(const Json& value, PropertyListFormat format, Error* error) {
  std::string problem;
  PlistPtr root = toPlist(value, 0, problem);
  if (!root) {
    if (error)
      *error =
          Error(kPropertyListErrorDomain, kPropertyListWriteError, "Cannot write " + problem + ".");
    return std::nullopt;
  }
  char* out = nullptr;
  std::uint32_t length = 0;
  if (format == PropertyListFormat::Binary)
    plist_to_bin(root.get(), &out, &length);
  else
    plist_to_xml(root.get(), &out, &length);
  if (!out) {
    if (error)
      *error = Error(kPropertyListErrorDomain, kPropertyListWriteError,
                     "Cannot write the property list.");
    return std::nullopt;
  }
  // libplist allocated `out`, so its bytes are copied and the buffer is freed here.
  Bytes bytes(reinterpret_cast<const std::uint8_t*>(out),
              reinterpret_cast<const std::uint8_t*>(out) + length);
  std::free(out);
  return bytes;
}

}  // namespace base
