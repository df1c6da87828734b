#pragma once
// Records ("models") declare each field once, in one line, and get from that declaration: mapping
// from server JSON (lenient, with key paths), the key-value dictionary form, keyed archiving, deep
// copying, equality, the list of the class's own fields, creation by class name and observation of
// field changes with the old value.
//
// clang-format off
//   struct SalesPersonModel : base::Model {
//     QV_MODEL(SalesPersonModel, base::Model)
//     QV_FIELD(std::optional<std::string>, salesid);
//     QV_FIELD(std::string, salesname);
//   };
//
//   struct UserInfoModel : base::Model {
//     QV_MODEL(UserInfoModel, base::Model)
//     QV_FIELD(base::Json, userid);                                       // any JSON value, null = none
//     QV_FIELD(std::string, responsiblePersonMobile, "responsibleperson.mobile");  // JSON key path
//     QV_FIELD(double, pifaprice, .json = "saledealerprice", .archive = "selldealerprice");
//     QV_FIELD(int, carsaleing) = 0;                                      // default value
//     QV_FIELD(std::vector<SalesPersonModel>, staff);                     // arrays of records
//     QV_FIELD(std::shared_ptr<SalesPersonModel>, salesPerson);           // shared, may be absent
//     QV_FIELD(std::optional<std::string>, draftNote, .archived = false, .copied = false);
//   };
//
//   QV_DEFINE_MODEL(SalesPersonModel)   // once, in the record's .cpp
// clang-format on
//
// The header declares; QV_DEFINE_MODEL builds the field table, with every field's codec, in one
// translation unit and registers the class there, so including a record's header stays cheap.
//
// Field types: bool, integers, enums, floating point, std::string, base::Json, base::Date,
// base::Bytes, records (by value or std::shared_ptr), and std::optional / std::vector of those.
//
// A class that must write its own part of a keyed archive (other keys, per-key defaults) declares
//   void encodeWithCoder(base::KeyedArchiver& coder) const;
//   void initWithCoder(const base::KeyedUnarchiver& coder);
// and they replace the derived coding of that class's own fields; inherited fields keep theirs.
//
// Fields are plain members: writing them directly is fine; writes that observers must hear of go
// through set(&Class::field, value), setValueForKey, mapJson or setValuesForKeys.
//
// Record classes live at namespace scope (not inside functions); archives hold the class name, so
// it must stay stable.

#include <concepts>
#include <functional>
#include <limits>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>
#include <unordered_map>
#include <utility>
#include <vector>

#include "platform/base/archive_format.h"
#include "platform/base/object.h"
#include "platform/base/value.h"

namespace base {

class Model;
class ModelInfo;

// How a field travels when its keys differ from its name, and where it does not travel at all.
struct FieldOptions {
  const char* json = nullptr;     // JSON key or key path read by mapJson; the field's name if unset
  const char* archive = nullptr;  // key in keyed archives; the field's name if unset
  bool archived = true;           // false: left out of archives, and its key ignored when decoding
  bool copied = true;             // false: a copy has the field as a new record of its class has it
};

// How one C++ type reads JSON, forms its dictionary value, archives and copies. Every operation
// that "fails" (absent or null input, a value of an unusable kind) leaves the field untouched.
//   static bool fromJson(T& field, const Json& value);      lenient; true when the field was set
//   static Json toJson(const T& field);                     dictionary form; absent() for no value
//   static void encode(archive::Writer& writer, const T& field);   exactly one value
//   static bool decode(archive::Node node, T& field);       false on a kind mismatch
//   static bool equal(const T& a, const T& b);
//   static void copy(T& to, const T& from);                 deep: shared records are cloned
template <class T, class Enable = void>
struct FieldCodec;

template <class T>
concept Record = std::is_base_of_v<Model, T>;

namespace detail {

bool isScalarJson(const Json& value);

// Plain values whose copy and equality are the C++ ones.
template <class T>
struct PlainCodec {
  static bool equal(const T& a, const T& b) { return a == b; }
  static void copy(T& to, const T& from) { to = from; }
};

}  // namespace detail

template <>
struct FieldCodec<bool> : detail::PlainCodec<bool> {
  static bool fromJson(bool& field, const Json& value) {
    if (!detail::isScalarJson(value)) return false;
    field = boolValue(value);
    return true;
  }
  static Json toJson(bool field) { return Json(field); }
  static void encode(archive::Writer& writer, bool field) { writer.writeBool(field); }
  static bool decode(archive::Node node, bool& field) {
    auto number = node.number();
    if (!number) return false;
    field = *number != 0;
    return true;
  }
};

template <class T>
struct FieldCodec<T, std::enable_if_t<std::is_integral_v<T> && !std::is_same_v<T, bool>>>
    : detail::PlainCodec<T> {
  static T clamp(long long value) {
    if constexpr (std::is_unsigned_v<T>) {
      if (value < 0) return 0;
      if (static_cast<unsigned long long>(value) > std::numeric_limits<T>::max())
        return std::numeric_limits<T>::max();
    } else {
      if (value < static_cast<long long>(std::numeric_limits<T>::min()))
        return std::numeric_limits<T>::min();
      if (value > static_cast<long long>(std::numeric_limits<T>::max()))
        return std::numeric_limits<T>::max();
    }
    return static_cast<T>(value);
  }
  static bool fromJson(T& field, const Json& value) {
    if (!detail::isScalarJson(value)) return false;
    if constexpr (std::is_unsigned_v<T> && sizeof(T) == 8) {
      if (value.is_number_unsigned()) {
        field = value.get<std::uint64_t>();
        return true;
      }
    }
    field = clamp(integerValue(value));
    return true;
  }
  static Json toJson(T field) { return Json(field); }
  static void encode(archive::Writer& writer, T field) {
    if constexpr (std::is_unsigned_v<T>)
      writer.writeUnsigned(field);
    else
      writer.writeInteger(field);
  }
  static bool decode(archive::Node node, T& field) {
    if constexpr (std::is_unsigned_v<T> && sizeof(T) == 8) {
      if (auto value = node.unsignedInteger()) {
        field = *value;
        return true;
      }
    }
    if (auto value = node.integer()) {
      field = clamp(*value);
      return true;
    }
    if (auto number = node.number()) {  // doubles and booleans written by another field type
      field = clamp(integerValue(Json(*number)));
      return true;
    }
    return false;
  }
};

template <class T>
struct FieldCodec<T, std::enable_if_t<std::is_enum_v<T>>> : detail::PlainCodec<T> {
  using Underlying = FieldCodec<std::underlying_type_t<T>>;
  static bool fromJson(T& field, const Json& value) {
    std::underlying_type_t<T> raw{};
    if (!Underlying::fromJson(raw, value)) return false;
    field = static_cast<T>(raw);
    return true;
  }
  static Json toJson(T field) {
    return Underlying::toJson(static_cast<std::underlying_type_t<T>>(field));
  }
  static void encode(archive::Writer& writer, T field) {
    Underlying::encode(writer, static_cast<std::underlying_type_t<T>>(field));
  }
  static bool decode(archive::Node node, T& field) {
    std::underlying_type_t<T> raw{};
    if (!Underlying::decode(node, raw)) return false;
    field = static_cast<T>(raw);
    return true;
  }
};

template <class T>
struct FieldCodec<T, std::enable_if_t<std::is_floating_point_v<T>>> : detail::PlainCodec<T> {
  static bool fromJson(T& field, const Json& value) {
    if (!detail::isScalarJson(value)) return false;
    field = static_cast<T>(doubleValue(value));
    return true;
  }
  static Json toJson(T field) { return Json(field); }
  static void encode(archive::Writer& writer, T field) { writer.writeDouble(field); }
  static bool decode(archive::Node node, T& field) {
    auto number = node.number();
    if (!number) return false;
    field = static_cast<T>(*number);
    return true;
  }
};

template <>
struct FieldCodec<std::string> : detail::PlainCodec<std::string> {
  static bool fromJson(std::string& field, const Json& value);
  static Json toJson(const std::string& field) { return Json(field); }
  static void encode(archive::Writer& writer, const std::string& field) { writer.writeText(field); }
  static bool decode(archive::Node node, std::string& field);
};

// Any JSON value, kept as it came (a number stays a number, a text a text); null means none.
template <>
struct FieldCodec<Json> : detail::PlainCodec<Json> {
  static bool fromJson(Json& field, const Json& value);
  static Json toJson(const Json& field);
  static void encode(archive::Writer& writer, const Json& field) { writer.writeJson(field); }
  static bool decode(archive::Node node, Json& field);
};

// From JSON: a date value, or a number of seconds since 1970.
template <>
struct FieldCodec<Date> : detail::PlainCodec<Date> {
  static bool fromJson(Date& field, const Json& value);
  static Json toJson(Date field) { return jsonDate(field); }
  static void encode(archive::Writer& writer, Date field) { writer.writeDate(field); }
  static bool decode(archive::Node node, Date& field);
};

template <>
struct FieldCodec<Bytes> : detail::PlainCodec<Bytes> {
  static bool fromJson(Bytes& field, const Json& value);
  static Json toJson(const Bytes& field) { return jsonData(field); }
  static void encode(archive::Writer& writer, const Bytes& field) { writer.writeData(field); }
  static bool decode(archive::Node node, Bytes& field);
};

template <class T>
struct FieldCodec<std::optional<T>> {
  using Inner = FieldCodec<T>;
  static bool fromJson(std::optional<T>& field, const Json& value) {
    T inner = field ? *field : T{};
    if (!Inner::fromJson(inner, value)) return false;
    field = std::move(inner);
    return true;
  }
  static Json toJson(const std::optional<T>& field) {
    return field ? Inner::toJson(*field) : absent();
  }
  static void encode(archive::Writer& writer, const std::optional<T>& field) {
    if (field)
      Inner::encode(writer, *field);
    else
      writer.writeNull();
  }
  static bool decode(archive::Node node, std::optional<T>& field) {
    if (node.isNull()) {
      field.reset();
      return true;
    }
    T inner{};
    if (!Inner::decode(node, inner)) return false;
    field = std::move(inner);
    return true;
  }
  static bool equal(const std::optional<T>& a, const std::optional<T>& b) {
    if (!a || !b) return !a && !b;
    return Inner::equal(*a, *b);
  }
  static void copy(std::optional<T>& to, const std::optional<T>& from) {
    if (!from) {
      to.reset();
      return;
    }
    to.emplace();
    Inner::copy(*to, *from);
  }
};

// From JSON, elements that do not convert are left out.
template <class T>
struct FieldCodec<std::vector<T>, std::enable_if_t<!std::is_same_v<std::vector<T>, Bytes>>> {
  using Inner = FieldCodec<T>;
  static bool fromJson(std::vector<T>& field, const Json& value) {
    if (!value.is_array()) return false;
    std::vector<T> elements;
    elements.reserve(value.size());
    for (const Json& element : value) {
      T item{};
      if (Inner::fromJson(item, element)) elements.push_back(std::move(item));
    }
    field = std::move(elements);
    return true;
  }
  static Json toJson(const std::vector<T>& field) {
    Json array = Json::array();
    for (const T& element : field) {
      Json value = Inner::toJson(element);
      array.push_back(isAbsent(value) ? Json(nullptr) : std::move(value));
    }
    return array;
  }
  static void encode(archive::Writer& writer, const std::vector<T>& field) {
    std::size_t token = writer.beginArray();
    for (const T& element : field) Inner::encode(writer, element);
    writer.endContainer(token, static_cast<std::uint32_t>(field.size()));
  }
  // Archives are ours: an element of another kind means the list is not what was asked for.
  static bool decode(archive::Node node, std::vector<T>& field) {
    if (node.tag() != archive::Tag::Array) return false;
    std::vector<T> elements;
    elements.reserve(std::min<std::uint32_t>(node.count(), 1024));
    bool complete = true;
    node.forEachChild([&](archive::Node child) {
      if (!complete) return;
      elements.emplace_back();
      complete = Inner::decode(child, elements.back());
    });
    if (!complete) return false;
    field = std::move(elements);
    return true;
  }
  static bool equal(const std::vector<T>& a, const std::vector<T>& b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
      if (!Inner::equal(a[i], b[i])) return false;
    }
    return true;
  }
  static void copy(std::vector<T>& to, const std::vector<T>& from) {
    to.clear();
    to.reserve(from.size());
    for (const T& element : from) {
      to.emplace_back();
      Inner::copy(to.back(), element);
    }
  }
};

namespace detail {
// The record operations behind the record codecs, written once over the field tables (model.cpp).
void encodeModel(archive::Writer& writer, const Model& model);
bool decodeModelInto(archive::Node node, Model& model);
// A new record from an archived one: of the archived class (looked up by name) when that is
// `expected` or a subclass of it; any record class when `expected` is null.
std::shared_ptr<Model> decodeModel(archive::Node node, const ModelInfo* expected);
bool modelsEqual(const Model& a, const Model& b);
void copyFields(Model& to, const Model& from);
}  // namespace detail

template <class T>
const ModelInfo& modelInfoOf();

// A nested record held by value: mapped in place from a JSON object.
template <Record R>
struct FieldCodec<R> {
  static bool fromJson(R& field, const Json& value) {
    if (!value.is_object()) return false;
    field.mapJson(value);
    return true;
  }
  static Json toJson(const R& field) { return field.dictionary(); }
  static void encode(archive::Writer& writer, const R& field) {
    detail::encodeModel(writer, field);
  }
  static bool decode(archive::Node node, R& field) {
    if (node.className() != R::kClassName) return false;
    return detail::decodeModelInto(node, field);
  }
  static bool equal(const R& a, const R& b) { return detail::modelsEqual(a, b); }
  static void copy(R& to, const R& from) { detail::copyFields(to, from); }
};

// A shared record, absent when null. Archives keep its own class (a subclass comes back as one).
template <class R>
struct FieldCodec<std::shared_ptr<R>, std::enable_if_t<std::is_base_of_v<Model, R>>> {
  static bool fromJson(std::shared_ptr<R>& field, const Json& value) {
    if constexpr (std::is_abstract_v<R>) {
      return false;
    } else {
      if (!value.is_object()) return false;
      auto record = std::make_shared<R>();
      record->mapJson(value);
      field = std::move(record);
      return true;
    }
  }
  static Json toJson(const std::shared_ptr<R>& field) {
    return field ? field->dictionary() : absent();
  }
  static void encode(archive::Writer& writer, const std::shared_ptr<R>& field) {
    if (field)
      detail::encodeModel(writer, *field);
    else
      writer.writeNull();
  }
  static bool decode(archive::Node node, std::shared_ptr<R>& field) {
    if (node.isNull()) {
      field.reset();
      return true;
    }
    const ModelInfo* expected = nullptr;
    if constexpr (!std::is_same_v<R, Model>) expected = &modelInfoOf<R>();
    auto record = std::dynamic_pointer_cast<R>(detail::decodeModel(node, expected));
    if (!record) return false;
    field = std::move(record);
    return true;
  }
  static bool equal(const std::shared_ptr<R>& a, const std::shared_ptr<R>& b) {
    if (!a || !b) return !a && !b;
    return detail::modelsEqual(*a, *b);
  }
  static void copy(std::shared_ptr<R>& to, const std::shared_ptr<R>& from);
};

// ---- Keyed coding for classes that write their own part of an archive.

class KeyedArchiver {
 public:
  template <class T>
  void encode(std::string_view key, const T& value) {
    writer_.writeKey(key);
    FieldCodec<T>::encode(writer_, value);
    ++count_;
  }
  void encode(std::string_view key, const char* text) { encode(key, std::string(text)); }

 private:
  friend void detail::encodeModel(archive::Writer&, const Model&);
  KeyedArchiver(archive::Writer& writer, std::uint32_t& count) : writer_(writer), count_(count) {}
  archive::Writer& writer_;
  std::uint32_t& count_;
};

class KeyedUnarchiver {
 public:
  bool containsValue(std::string_view key) const { return record_.find(key).has_value(); }
  // The value under `key`; nothing when it is missing or of another kind.
  template <class T>
  std::optional<T> decode(std::string_view key) const {
    auto node = record_.find(key, &hint_);
    if (!node) return std::nullopt;
    T value{};
    if (!FieldCodec<T>::decode(*node, value)) return std::nullopt;
    return value;
  }
  // The value under `key`, or `fallback` when it is missing or of another kind.
  template <class T>
  T decode(std::string_view key, std::type_identity_t<T> fallback) const {
    auto value = decode<T>(key);
    return value ? std::move(*value) : std::move(fallback);
  }

 private:
  friend bool detail::decodeModelInto(archive::Node, Model&);
  explicit KeyedUnarchiver(archive::Node record) : record_(record) {}
  archive::Node record_;
  mutable std::uint32_t hint_ = 0;
};

// ---- Field tables

// What the generic operations do with a value of one field type, wherever the field lives.
struct FieldTypeOps {
  bool (*fromJson)(void* field, const Json& value);
  Json (*toJson)(const void* field);
  void (*encode)(const void* field, archive::Writer& writer);
  bool (*decode)(void* field, archive::Node node);
  bool (*equal)(const void* a, const void* b);
  void (*copy)(void* to, const void* from);
  void (*reset)(void* field);
};

// What the generic operations know of one field: where it lives in a record and what its type
// does. The type's operations are shared by every field of that type, so a record's table costs
// one small function per field rather than a set of codec calls compiled for each.
struct FieldOps {
  const FieldTypeOps* type;
  const void* (*address)(const Model& model);

  void* field(Model& model) const { return const_cast<void*>(address(model)); }
  bool fromJson(Model& model, const Json& value) const {
    return type->fromJson(field(model), value);
  }
  Json toJson(const Model& model) const { return type->toJson(address(model)); }
  void encode(const Model& model, archive::Writer& writer) const {
    type->encode(address(model), writer);
  }
  bool decode(Model& model, archive::Node node) const { return type->decode(field(model), node); }
  bool equal(const Model& a, const Model& b) const { return type->equal(address(a), address(b)); }
  void copy(Model& to, const Model& from) const { type->copy(field(to), address(from)); }
  void reset(Model& model) const { type->reset(field(model)); }
};

struct FieldInfo {
  std::string name;
  KeyPath jsonPath;
  std::string archiveKey;
  const FieldOps* ops;
  bool archived = true;
  bool copied = true;
};

// The field table of one record class, with its superclass's.
class ModelInfo {
 public:
  using Create = std::shared_ptr<Model> (*)();
  using Encode = void (*)(const Model& model, KeyedArchiver& coder);
  using Decode = void (*)(Model& model, const KeyedUnarchiver& coder);

  ModelInfo(const char* className, const ModelInfo* superclass, std::vector<FieldInfo> ownFields,
            Create create, Encode encode, Decode decode);
  ModelInfo(const ModelInfo&) = delete;
  ModelInfo& operator=(const ModelInfo&) = delete;

  const char* className() const { return className_; }
  // Nothing for a class derived directly from Model.
  const ModelInfo* superclass() const { return superclass_; }
  bool isKindOf(const ModelInfo& other) const;
  // Fields this class declares itself, in declaration order.
  const std::vector<FieldInfo>& ownFields() const { return ownFields_; }
  std::vector<std::string> ownFieldNames() const;
  // All fields: the superclass's first.
  const std::vector<const FieldInfo*>& fields() const { return fields_; }
  const FieldInfo* field(std::string_view name) const;
  std::shared_ptr<Model> create() const { return create_(); }

 private:
  friend class Model;
  friend void detail::encodeModel(archive::Writer&, const Model&);
  friend bool detail::decodeModelInto(archive::Node, Model&);

  const char* className_;
  const ModelInfo* superclass_;
  std::vector<FieldInfo> ownFields_;
  Create create_;
  Encode encode_;
  Decode decode_;
  std::vector<const FieldInfo*> fields_;
  std::unordered_map<std::string_view, const FieldInfo*> byName_;
  std::unordered_map<std::string_view, std::vector<const FieldInfo*>> byJsonKey_;
  std::vector<const FieldInfo*> byKeyPath_;
  // Archive keys of the fields whose class codes them by the table (not by its own coder).
  std::unordered_map<std::string_view, const FieldInfo*> byArchiveKey_;
};

// ---- The root of records

class Model : public Object {
 public:
  struct Change {
    std::string_view key;
    const Json& oldValue;  // dictionary form; absent when the field had no value
    const Json& newValue;
  };
  using Observer = std::function<void(Model& model, const Change& change)>;

  virtual const ModelInfo& modelInfo() const = 0;

  // Sets fields from a server JSON object by their JSON keys and key paths, with the lenient
  // conversions of value.h. Unknown keys are ignored; missing keys (and nulls) leave fields alone.
  void mapJson(const Json& object);
  // Sets fields from a dictionary form, by field names.
  void setValuesForKeys(const Json& dictionary);
  // The dictionary form: every field that has a value, under its name, nested records as
  // dictionaries, dates and bytes as Json dates and data.
  Json dictionary() const;
  // One field in dictionary form; absent when there is no such field or it has no value.
  Json valueForKey(std::string_view name) const;
  // Sets one field by name (null or absent resets it to its type's empty value); false when the
  // class has no such field.
  bool setValueForKey(std::string_view name, const Json& value);
  // Sets a field and tells its observers: model.set(&UserInfoModel::userkey, "k").
  template <class C, class T, class V>
  void set(T C::*member, V&& value);

  // A new record of the same class with every field copied deeply (shared records cloned).
  std::shared_ptr<Model> copy() const;
  // Same class and every field equal.
  bool isEqualToModel(const Model& other) const;
  std::vector<std::string> ownFieldNames() const { return modelInfo().ownFieldNames(); }

  // Calls `observer` after every observed write of the field `key`, with its old and new value.
  // Observers belong to this object: copies do not inherit them.
  int addObserver(std::string key, Observer observer);
  void removeObserver(int token);

 protected:
  Model() = default;
  Model(const Model&) = default;
  Model& operator=(const Model&) = default;

 private:
  struct ObserverEntry {
    int token;
    std::string key;
    std::shared_ptr<Observer> observer;
  };
  // Not copied with the record: an observer watches one object.
  struct Observers {
    Observers() = default;
    Observers(const Observers&) {}
    Observers& operator=(const Observers&) { return *this; }
    std::unique_ptr<std::vector<ObserverEntry>> entries;
    int lastToken = 0;
  };

  const FieldInfo* fieldAt(const void* address) const;
  void applyJson(const FieldInfo& field, const Json& value);
  // Applies `change` to `field`, telling observers when there are any.
  template <class F>
  void observedWrite(const FieldInfo& field, F&& change);
  void notify(const FieldInfo& field, const Json& oldValue);
  bool observed() const { return observers_.entries && !observers_.entries->empty(); }

  Observers observers_;
};

template <class F>
void Model::observedWrite(const FieldInfo& field, F&& change) {
  if (!observed()) {
    change();
    return;
  }
  Json oldValue = field.ops->toJson(*this);
  change();
  notify(field, oldValue);
}

template <class C, class T, class V>
void Model::set(T C::*member, V&& value) {
  static_assert(std::is_base_of_v<Model, C>, "set() takes a field of a record class");
  T& target = static_cast<C&>(*this).*member;
  const FieldInfo* field = observed() ? fieldAt(&target) : nullptr;
  if (!field) {
    target = std::forward<V>(value);
    return;
  }
  observedWrite(*field, [&] { target = std::forward<V>(value); });
}

template <class R>
void FieldCodec<std::shared_ptr<R>, std::enable_if_t<std::is_base_of_v<Model, R>>>::copy(
    std::shared_ptr<R>& to, const std::shared_ptr<R>& from) {
  to = from ? std::static_pointer_cast<R>(from->copy()) : nullptr;
}

// A deep copy with the static type kept.
template <Record R>
std::shared_ptr<R> copyModel(const R& model) {
  return std::static_pointer_cast<R>(model.copy());
}

// A new record of the class registered under `className`; nullptr when there is none or it is
// not a record class.
std::shared_ptr<Model> createModel(std::string_view className);

// Mapping a server answer into "the receiving class".
template <Record R>
R modelFromJson(const Json& object) {
  R model;
  model.mapJson(object);
  return model;
}
// One record per object element of an array (other elements are skipped).
template <Record R>
std::vector<R> modelsFromJson(const Json& array) {
  std::vector<R> models;
  FieldCodec<std::vector<R>>::fromJson(models, array);
  return models;
}
template <Record R>
R modelFromDictionary(const Json& dictionary) {
  R model;
  model.setValuesForKeys(dictionary);
  return model;
}

// ---- Building the tables from the declarations

namespace detail {

inline constexpr int kMaxFields = 255;

// A field's number within its class. QV_FIELD numbers the fields in the order they are declared:
// the count so far is found by asking, eight times, whether the class has declared a field of a
// given number yet (within a class being defined, overload resolution sees only what came before).
// The earlier way, overloads ranked by a chain of 255 derived classes, had the compiler walk that
// chain for every candidate: about 1 s of processor time in every unit that read one of the larger
// records.
template <int N>
struct Slot {};

template <class M>
struct MemberTraits;
template <class C, class T>
struct MemberTraits<T C::*> {
  using Owner = C;
  using Type = T;
};

// What a field starts as: its type's empty value, or the value given after the declaration.
// "QV_FIELD(int, count) = 5;" reads "int count = FieldInit<int>{} = 5;", so a field declared
// without a value is never left uninitialised.
template <class T>
struct FieldInit {
  T value{};
  FieldInit operator=(T given) && { return FieldInit{std::move(given)}; }
  operator T() && { return std::move(value); }
};

template <auto Member>
struct FieldDecl {
  static constexpr auto kMember = Member;
  const char* name;
  FieldOptions options;
};

template <class Type>
struct TypeOps {
  using Codec = FieldCodec<Type>;

  static Type& of(void* field) { return *static_cast<Type*>(field); }
  static const Type& of(const void* field) { return *static_cast<const Type*>(field); }

  static constexpr FieldTypeOps kOps = {
      [](void* f, const Json& v) { return Codec::fromJson(of(f), v); },
      [](const void* f) { return Codec::toJson(of(f)); },
      [](const void* f, archive::Writer& w) { Codec::encode(w, of(f)); },
      [](void* f, archive::Node n) { return Codec::decode(n, of(f)); },
      [](const void* a, const void* b) { return Codec::equal(of(a), of(b)); },
      [](void* to, const void* from) { Codec::copy(of(to), of(from)); },
      [](void* f) { of(f) = Type{}; },
  };
};

template <auto Member>
struct MemberOps {
  using Owner = typename MemberTraits<decltype(Member)>::Owner;
  using Type = typename MemberTraits<decltype(Member)>::Type;

  static constexpr FieldOps kOps = {
      &TypeOps<Type>::kOps,
      [](const Model& m) -> const void* { return &(static_cast<const Owner&>(m).*Member); },
  };
};

template <class T, int I = 0>
constexpr int ownFieldCount() {
  if constexpr (decltype(T::qvHasField(Slot<I>{}))::value) {
    return ownFieldCount<T, I + 1>();
  } else {
    return I;
  }
}

template <class T, int I>
FieldInfo fieldInfo() {
  constexpr auto decl = T::qvField(Slot<I>{});
  std::string name = decl.name;
  std::string jsonKey = decl.options.json ? decl.options.json : name;
  std::string archiveKey = decl.options.archive ? decl.options.archive : name;
  return FieldInfo{
      std::move(name),       KeyPath(jsonKey),
      std::move(archiveKey), &MemberOps<std::remove_cvref_t<decltype(decl)>::kMember>::kOps,
      decl.options.archived, decl.options.copied};
}

template <class T, int... I>
std::vector<FieldInfo> ownFields(std::integer_sequence<int, I...>) {
  std::vector<FieldInfo> fields;
  fields.reserve(sizeof...(I));
  (fields.push_back(fieldInfo<T, I>()), ...);
  return fields;
}

// A class codes its own fields itself when it declares these two (not when it inherits them).
template <class T>
concept OwnsCoding = requires {
  { &T::encodeWithCoder } -> std::same_as<void (T::*)(KeyedArchiver&) const>;
  { &T::initWithCoder } -> std::same_as<void (T::*)(const KeyedUnarchiver&)>;
};

template <class T>
ModelInfo::Encode ownEncoder() {
  if constexpr (OwnsCoding<T>) {
    return [](const Model& m, KeyedArchiver& coder) {
      static_cast<const T&>(m).encodeWithCoder(coder);
    };
  } else {
    return nullptr;
  }
}

template <class T>
ModelInfo::Decode ownDecoder() {
  if constexpr (OwnsCoding<T>) {
    return [](Model& m, const KeyedUnarchiver& coder) { static_cast<T&>(m).initWithCoder(coder); };
  } else {
    return nullptr;
  }
}

template <class T>
const ModelInfo* superclassInfo() {
  if constexpr (std::is_same_v<typename T::qvSuper, Model>) {
    return nullptr;
  } else {
    return &modelInfoOf<typename T::qvSuper>();
  }
}

// Record classes are known by name twice: to the class registry (creation by name for everyone)
// and here, so archives create records only, never other registered classes.
bool addModelClass(const char* className, const ModelInfo& (*info)());

template <class T>
bool registerModel() {
  return ClassRegistry::add<T>() && addModelClass(T::kClassName, &T::qvInfo);
}

}  // namespace detail

// The table of a record class (built where the class is defined with QV_DEFINE_MODEL).
template <class T>
const ModelInfo& modelInfoOf() {
  return T::qvInfo();
}

namespace detail {

template <class T>
const ModelInfo& buildModelInfo() {
  static const ModelInfo info(
      T::kClassName, superclassInfo<T>(),
      ownFields<T>(std::make_integer_sequence<int, ownFieldCount<T>()>{}),
      [] { return std::static_pointer_cast<Model>(std::make_shared<T>()); }, ownEncoder<T>(),
      ownDecoder<T>());
  return info;
}

}  // namespace detail

}  // namespace base

// Starts a record class: its stable class name, its superclass (base::Model or another record)
// and the declaration of its field table. Leaves the class public. The record's .cpp defines the
// table and registers the class for creation by name with QV_DEFINE_MODEL(Name).
#define QV_MODEL(Name, SuperName)                                          \
 public:                                                                   \
  using qvSelf = Name;                                                     \
  using qvSuper = SuperName;                                               \
  QV_CLASS_IDENTITY(Name, SuperName)                                       \
  static const ::base::ModelInfo& qvInfo();                                \
  const ::base::ModelInfo& modelInfo() const override { return qvInfo(); } \
  template <int I>                                                         \
  static std::false_type qvHasField(::base::detail::Slot<I>);

// Defines the field table of a record declared with QV_MODEL and registers the class; once per
// record, at namespace scope in its .cpp.
#define QV_DEFINE_MODEL(Name)                                                                \
  const ::base::ModelInfo& Name::qvInfo() { return ::base::detail::buildModelInfo<Name>(); } \
  [[maybe_unused]] static const bool qv_model_registered_##Name =                            \
      ::base::detail::registerModel<Name>();

// Declares one field: its type, its name and, optionally, where it travels when that differs from
// its name: a JSON key path ("responsibleperson.mobile") or FieldOptions designators
// (.json = "...", .archive = "..."). A default value may follow: QV_FIELD(int, count) = 5;
#define QV_FIELD(Type, name, ...)                                                              \
  QV_FIELD_PROBE_(name, 128, 0)                                                                \
  QV_FIELD_PROBE_(name, 64, qvCount128_##name)                                                 \
  QV_FIELD_PROBE_(name, 32, qvCount64_##name)                                                  \
  QV_FIELD_PROBE_(name, 16, qvCount32_##name)                                                  \
  QV_FIELD_PROBE_(name, 8, qvCount16_##name)                                                   \
  QV_FIELD_PROBE_(name, 4, qvCount8_##name)                                                    \
  QV_FIELD_PROBE_(name, 2, qvCount4_##name)                                                    \
  QV_FIELD_PROBE_(name, 1, qvCount2_##name)                                                    \
  static constexpr int qvIndex_##name = qvCount1_##name;                                       \
  static_assert(qvIndex_##name < ::base::detail::kMaxFields, "too many fields in one record"); \
  static std::true_type qvHasField(::base::detail::Slot<qvIndex_##name>);                      \
  static constexpr auto qvField(::base::detail::Slot<qvIndex_##name>) {                        \
    return ::base::detail::FieldDecl<&qvSelf::name>{#name, ::base::FieldOptions{__VA_ARGS__}}; \
  }                                                                                            \
  Type name = ::base::detail::FieldInit<Type> {}

// One step of QV_FIELD's count: `from` fields are known, and `step` more when the last of them
// is declared.
#define QV_FIELD_PROBE_(name, step, from)                                                 \
  static constexpr int qvCount##step##_##name =                                           \
      (from) + (decltype(qvHasField(::base::detail::Slot<(from) + (step) - 1>{}))::value \
                    ? (step)                                                              \
                    : 0);
