/*
 * Runs records from their field tables: a ModelInfo lists a class's fields, inherited ones first,
 * and the Model methods go through each field's ops to read JSON, write it, copy, compare and
 * archive. JSON writes pass through applyJson, which tells observers when a value was accepted.
 * Archives name the record's class, and decoding finds that class in a registry that addModelClass
 * must have filled beforehand, unless it is the very class the caller expects.
 */
#include "platform/base/model.h"

#include <map>
#include <mutex>

namespace base {
namespace {

std::mutex& modelClassesMutex() {
  static std::mutex mutex;
  return mutex;
}

// Made at first use, so a class can register during static initialisation in any order, and never
// deleted, so lookups still work while the process exits. The transparent comparison lets a
// string_view be looked up without building a string.
std::map<std::string, const ModelInfo& (*)(), std::less<>>& modelClasses() {
  static auto* classes = new std::map<std::string, const ModelInfo& (*)(), std::less<>>();
  return *classes;
}

// The chain from the root record class down to `info`.
std::vector<const ModelInfo*> lineage(const ModelInfo& info) {
  std::vector<const ModelInfo*> chain;
  // Inserting at the front turns the walk from subclass to superclass into root-first order, which
  // encoding and decoding rely on.
  for (const ModelInfo* level = &info; level; level = level->superclass())
    chain.insert(chain.begin(), level);
  return chain;
}

}  // namespace

// ---- Codecs of the non-template types

namespace detail {

bool isScalarJson(const Json& value) {
  return value.is_number() || value.is_boolean() || value.is_string();
}

}  // namespace detail

// Numbers and booleans are accepted as text through stringValue; null, arrays and objects are
// refused and leave the field as it was.
bool FieldCodec<std::string>::fromJson(std::string& field, const Json& value) {
  if (value.is_string()) {
    field = value.get_ref<const std::string&>();
    return true;
  }
  if (!detail::isScalarJson(value)) return false;
  field = stringValue(value);
  return true;
}

bool FieldCodec<std::string>::decode(archive::Node node, std::string& field) {
  auto text = node.text();
  if (!text) return false;
  field.assign(text->data(), text->size());
  return true;
}

bool FieldCodec<Json>::fromJson(Json& field, const Json& value) {
  if (isAbsentOrNull(value)) return false;
  field = value;
  return true;
}

// A null field is reported as absent, so dictionary() leaves it out instead of writing a null.
Json FieldCodec<Json>::toJson(const Json& field) {
  return isAbsentOrNull(field) ? absent() : field;
}

bool FieldCodec<Json>::decode(archive::Node node, Json& field) {
  auto value = node.toJson();
  if (!value) return false;
  field = std::move(*value);
  return true;
}

// dateValue gets the first try; a plain number it does not take becomes the Date's own number
// unchanged.
bool FieldCodec<Date>::fromJson(Date& field, const Json& value) {
  if (auto date = dateValue(value)) {
    field = *date;
    return true;
  }
  if (!value.is_number()) return false;
  field = Date{value.get<double>()};
  return true;
}

bool FieldCodec<Date>::decode(archive::Node node, Date& field) {
  auto date = node.date();
  if (!date) return false;
  field = *date;
  return true;
}

bool FieldCodec<Bytes>::fromJson(Bytes& field, const Json& value) {
  const Bytes* bytes = dataValue(value);
  if (!bytes) return false;
  field = *bytes;
  return true;
}

bool FieldCodec<Bytes>::decode(archive::Node node, Bytes& field) {
  auto bytes = node.data();
  if (!bytes) return false;
  field.assign(bytes->begin(), bytes->end());
  return true;
}

// ---- ModelInfo

ModelInfo::ModelInfo(const char* className, const ModelInfo* superclass,
                     std::vector<FieldInfo> ownFields, Create create, Encode encode, Decode decode)
    : className_(className),
      superclass_(superclass),
      ownFields_(std::move(ownFields)),
      create_(create),
      encode_(encode),
      decode_(decode) {
  // The tables hold pointers into ownFields_ here and in the superclasses, so those lists must not
  // change afterwards and a superclass's info must outlive this one.
  if (superclass_) fields_ = superclass_->fields_;
  for (const FieldInfo& field : ownFields_) fields_.push_back(&field);
  for (const FieldInfo* field : fields_) {
    // A subclass field with an inherited name wins the lookup by name, as it comes later, though
    // both stay in fields_. Fields sharing a JSON key are all kept and each gets the value.
    byName_[field->name] = field;
    if (field->jsonPath.isSingleKey())
      byJsonKey_[field->jsonPath.firstKey()].push_back(field);
    else
      byKeyPath_.push_back(field);
  }
  for (const ModelInfo* level : lineage(*this)) {
    // A level with its own decode function reads its entries itself in decodeModelInto, so its
    // fields stay out of the generic key table.
    if (level->decode_) continue;
    for (const FieldInfo& field : level->ownFields_) {
      if (field.archived) byArchiveKey_[field.archiveKey] = &field;
    }
  }
}

// Classes are compared by the address of their ModelInfo, so there must be exactly one per class.
bool ModelInfo::isKindOf(const ModelInfo& other) const {
  for (const ModelInfo* level = this; level; level = level->superclass_) {
    if (level == &other) return true;
  }
  return false;
}

std::vector<std::string> ModelInfo::ownFieldNames() const {
  std::vector<std::string> names;
  names.reserve(ownFields_.size());
  for (const FieldInfo& field : ownFields_) names.push_back(field.name);
  return names;
}

const FieldInfo* ModelInfo::field(std::string_view name) const {
  auto it = byName_.find(name);
  return it == byName_.end() ? nullptr : it->second;
}

// ---- Model

void Model::mapJson(const Json& object) {
  if (!object.is_object()) return;
  const ModelInfo& info = modelInfo();
  for (auto it = object.begin(); it != object.end(); ++it) {
    auto found = info.byJsonKey_.find(std::string_view(it.key()));
    if (found == info.byJsonKey_.end()) continue;
    for (const FieldInfo* field : found->second) applyJson(*field, it.value());
  }
  for (const FieldInfo* field : info.byKeyPath_) {
    const Json& value = field->jsonPath.find(object);
    if (!isAbsent(value)) applyJson(*field, value);
  }
}

// Matches members by field name, where mapJson goes by JSON path.
void Model::setValuesForKeys(const Json& dictionary) {
  if (!dictionary.is_object()) return;
  const ModelInfo& info = modelInfo();
  for (auto it = dictionary.begin(); it != dictionary.end(); ++it) {
    if (const FieldInfo* field = info.field(it.key())) applyJson(*field, it.value());
  }
}

Json Model::dictionary() const {
  Json object = Json::object();
  for (const FieldInfo* field : modelInfo().fields()) {
    Json value = field->ops->toJson(*this);
    if (!isAbsent(value)) object[field->name] = std::move(value);
  }
  return object;
}

// An unknown name and a field without a value both answer absent, so the caller cannot tell them
// apart.
Json Model::valueForKey(std::string_view name) const {
  const FieldInfo* field = modelInfo().field(name);
  return field ? field->ops->toJson(*this) : absent();
}

// True means that the field exists, not that the value was taken: a value the codec refuses still
// answers true. Null or absent resets the field, unlike in setValuesForKeys, where the codec gets
// the null.
bool Model::setValueForKey(std::string_view name, const Json& value) {
  const FieldInfo* field = modelInfo().field(name);
  if (!field) return false;
  if (isAbsentOrNull(value)) {
    observedWrite(*field, [&] { field->ops->reset(*this); });
  } else {
    applyJson(*field, value);
  }
  return true;
}

// The old value has to be taken before the write, and only for observed records, which spares the
// others a conversion. A refused value notifies nobody.
void Model::applyJson(const FieldInfo& field, const Json& value) {
  if (!observed()) {
    field.ops->fromJson(*this, value);
    return;
  }
  Json oldValue = field.ops->toJson(*this);
  if (field.ops->fromJson(*this, value)) notify(field, oldValue);
}

// Creates the record's actual class, even when called through a base reference. Fields not marked
// copied keep what create gave them, and observers are not carried over.
std::shared_ptr<Model> Model::copy() const {
  auto clone = modelInfo().create();
  detail::copyFields(*clone, *this);
  return clone;
}

bool Model::isEqualToModel(const Model& other) const { return detail::modelsEqual(*this, other); }

int Model::addObserver(std::string key, Observer observer) {
  if (!observers_.entries) observers_.entries = std::make_unique<std::vector<ObserverEntry>>();
  int token = ++observers_.lastToken;
  // The observer is held by shared_ptr so that notify can keep it alive while it runs, even if it
  // removes itself.
  observers_.entries->push_back(
      ObserverEntry{token, std::move(key), std::make_shared<Observer>(std::move(observer))});
  return token;
}

void Model::removeObserver(int token) {
  if (!observers_.entries) return;
  std::erase_if(*observers_.entries,
                [token](const ObserverEntry& entry) { return entry.token == token; });
}

const FieldInfo* Model::fieldAt(const void* address) const {
  for (const FieldInfo* field : modelInfo().fields()) {
    if (field->ops->address(*this) == address) return field;
  }
  return nullptr;
}

// Uses observers_.entries unchecked, so callers must know the record is observed, as applyJson
// does. An observer removed by an earlier one in the same round is still told.
void Model::notify(const FieldInfo& field, const Json& oldValue) {
  // Observers may add or remove observers while being told; tell the ones present now.
  std::vector<std::shared_ptr<Observer>> listeners;
  for (const ObserverEntry& entry : *observers_.entries) {
    if (entry.key == field.name) listeners.push_back(entry.observer);
  }
  if (listeners.empty()) return;
  // Read once before the first call, so all listeners get the same new value even if one of them
  // writes the field again.
  Json newValue = field.ops->toJson(*this);
  Change change{field.name, oldValue, newValue};
  for (const auto& listener : listeners) (*listener)(*this, change);
}

std::shared_ptr<Model> createModel(std::string_view className) {
  const ModelInfo& (*info)() = nullptr;
  {
    std::lock_guard lock(modelClassesMutex());
    auto it = modelClasses().find(className);
    if (it == modelClasses().end()) return nullptr;
    info = it->second;
  }
  // Called after the lock is released: the mutex is not recursive, so building the info or the
  // record under it would deadlock if that used the registry.
  return info().create();
}

// ---- The generic record operations

namespace detail {

// Registering a name again replaces the earlier entry.
bool addModelClass(const char* className, const ModelInfo& (*info)()) {
  std::lock_guard lock(modelClassesMutex());
  modelClasses()[className] = info;
  return true;
}

// Writes the levels root first into one flat record. The count given to endContainer must match
// the entries written: a level with three fields, one of them not archived, adds two.
void encodeModel(archive::Writer& writer, const Model& model) {
  const ModelInfo& info = model.modelInfo();
  std::size_t token = writer.beginRecord(info.className());
  std::uint32_t count = 0;
  for (const ModelInfo* level : lineage(info)) {
    if (level->encode_) {
      KeyedArchiver coder(writer, count);
      level->encode_(model, coder);
      continue;
    }
    for (const FieldInfo& field : level->ownFields_) {
      if (!field.archived) continue;
      writer.writeKey(field.archiveKey);
      field.ops->encode(model, writer);
      ++count;
    }
  }
  writer.endContainer(token, count);
}

// Keys in the archive that no field knows are skipped, and fields without a key keep their value.
// A field that fails to decode does not fail the record.
bool decodeModelInto(archive::Node node, Model& model) {
  if (node.tag() != archive::Tag::Record) return false;
  const ModelInfo& info = model.modelInfo();
  node.forEachChild([&](archive::Node child) {
    auto it = info.byArchiveKey_.find(child.key());
    if (it != info.byArchiveKey_.end()) it->second->ops->decode(model, child);
  });
  // Custom decoders run after all table-driven fields, so they can build on those values, and each
  // is given the whole record, not just its level's part.
  for (const ModelInfo* level : lineage(info)) {
    if (!level->decode_) continue;
    KeyedUnarchiver coder(node);
    level->decode_(model, coder);
  }
  return true;
}

// The expected class is created directly and need not be registered; another name goes through the
// registry and must be that class or a subclass of it, or the result is nullptr.
std::shared_ptr<Model> decodeModel(archive::Node node, const ModelInfo* expected) {
  if (node.tag() != archive::Tag::Record) return nullptr;
  std::shared_ptr<Model> model = expected && node.className() == expected->className()
                                     ? expected->create()
                                     : createModel(node.className());
  if (!model || (expected && !model->modelInfo().isKindOf(*expected))) return nullptr;
  decodeModelInto(node, *model);
  return model;
}

bool modelsEqual(const Model& a, const Model& b) {
  const ModelInfo& info = a.modelInfo();
  // Records of different classes are unequal even when one derives from the other and their shared
  // fields match.
  if (&info != &b.modelInfo()) return false;
  for (const FieldInfo* field : info.fields()) {
    if (!field->ops->equal(a, b)) return false;
  }
  return true;
}

// Walks the fields of `from`, so `to` must be of the same class or one derived from it.
void copyFields(Model& to, const Model& from) {
  for (const FieldInfo* field : from.modelInfo().fields()) {
    if (field->copied) field->ops->copy(to, from);
  }
}

}  // namespace detail
}  // namespace base
