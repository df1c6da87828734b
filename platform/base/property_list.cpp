#include "platform/base/property_list.h"

#include <plist/plist.h>

#include <climits>
#include <cmath>
#include <cstdlib>
#include <memory>
#include <string>

#include "platform/base/value.h"

namespace base {
namespace {

// Property-list dates count from 2001-01-01, ours from 1970-01-01.
constexpr double kSecondsFrom1970To2001 = 978307200.0;
constexpr int kMaxDepth = 512;

struct PlistFree {
  void operator()(void* node) const { plist_free(static_cast<plist_t>(node)); }
};
using PlistPtr = std::unique_ptr<void, PlistFree>;

bool isValidUtf8(std::string_view text) {
  std::size_t i = 0;
  while (i < text.size()) {
    auto lead = static_cast<unsigned char>(text[i]);
    if (lead < 0x80) {
      ++i;
      continue;
    }
    std::size_t extra = 0;
    std::uint32_t code = 0;
    if ((lead & 0xe0) == 0xc0) {
      extra = 1;
      code = lead & 0x1f;
    } else if ((lead & 0xf0) == 0xe0) {
      extra = 2;
      code = lead & 0x0f;
    } else if ((lead & 0xf8) == 0xf0) {
      extra = 3;
      code = lead & 0x07;
    } else {
      return false;
    }
    if (text.size() - i <= extra) return false;
    for (std::size_t k = 1; k <= extra; ++k) {
      auto next = static_cast<unsigned char>(text[i + k]);
      if ((next & 0xc0) != 0x80) return false;
      code = (code << 6) | (next & 0x3f);
    }
    bool overlong = (extra == 1 && code < 0x80) || (extra == 2 && code < 0x800) || (extra == 3 && code < 0x10000);
    if (overlong || (code >= 0xd800 && code <= 0xdfff) || code > 0x10ffff) return false;
    i += 1 + extra;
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
      if (plist_get_node_type(node) == PLIST_UID) plist_get_uid_val(node, &value);
      else plist_get_uint_val(node, &value);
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
        if (!key || !value) {
          std::free(key);
          break;
        }
        std::string name(key);
        std::free(key);
        auto element = toJson(value, depth + 1);
        if (!element || !isValidUtf8(name)) {
          result.reset();
          break;
        }
        (*result)[name] = std::move(*element);
      }
      std::free(iterator);
      return result;
    }
    default: return std::nullopt;
  }
}

// A libplist node for `value`; nothing for what a property list cannot hold.
PlistPtr toPlist(const Json& value, int depth, std::string& problem) {
  if (depth > kMaxDepth) {
    problem = "nested too deeply";
    return nullptr;
  }
  switch (value.type()) {
    case Json::value_t::boolean: return PlistPtr(plist_new_bool(value.get<bool>()));
    case Json::value_t::number_integer:
      return PlistPtr(plist_new_uint(static_cast<std::uint64_t>(value.get<std::int64_t>())));
    case Json::value_t::number_unsigned: return PlistPtr(plist_new_uint(value.get<std::uint64_t>()));
    case Json::value_t::number_float: return PlistPtr(plist_new_real(value.get<double>()));
    case Json::value_t::string: {
      const auto& text = value.get_ref<const std::string&>();
      if (!isValidUtf8(text) || text.find('\0') != std::string::npos) {
        problem = "a text that is not UTF-8";
        return nullptr;
      }
      return PlistPtr(plist_new_string(text.c_str()));
    }
    case Json::value_t::binary: {
      if (auto date = dateValue(value)) {
        double since2001 = date->secondsSince1970 - kSecondsFrom1970To2001;
        double seconds = std::floor(since2001);
        if (!std::isfinite(seconds) || seconds < INT32_MIN || seconds > INT32_MAX) {
          problem = "a date out of range";
          return nullptr;
        }
        auto microseconds = static_cast<std::int32_t>(std::llround((since2001 - seconds) * 1e6));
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
  if (bytes.empty() || bytes.size() > UINT32_MAX) return fail("Not a property list.");
  const char* data = reinterpret_cast<const char*>(bytes.data());
  auto length = static_cast<std::uint32_t>(bytes.size());
  bool binary = plist_is_binary(data, length) != 0;
  plist_t root = nullptr;
  if (binary) plist_from_bin(data, length, &root);
  else plist_from_xml(data, length, &root);
  PlistPtr owner(root);
  if (!root) return fail("Not a property list.");
  auto value = toJson(root, 0);
  if (!value) return fail("The property list holds values that cannot be read.");
  if (format) *format = binary ? PropertyListFormat::Binary : PropertyListFormat::Xml;
  return value;
}

std::optional<Bytes> writePropertyList(const Json& value, PropertyListFormat format, Error* error) {
  std::string problem;
  PlistPtr root = toPlist(value, 0, problem);
  if (!root) {
    if (error) *error = Error(kPropertyListErrorDomain, kPropertyListWriteError, "Cannot write " + problem + ".");
    return std::nullopt;
  }
  char* out = nullptr;
  std::uint32_t length = 0;
  if (format == PropertyListFormat::Binary) plist_to_bin(root.get(), &out, &length);
  else plist_to_xml(root.get(), &out, &length);
  if (!out) {
    if (error) *error = Error(kPropertyListErrorDomain, kPropertyListWriteError, "Cannot write the property list.");
    return std::nullopt;
  }
  Bytes bytes(reinterpret_cast<const std::uint8_t*>(out), reinterpret_cast<const std::uint8_t*>(out) + length);
  std::free(out);
  return bytes;
}

}  // namespace base
