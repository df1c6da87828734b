/*
 * Fills, stores and prints a set of page addresses from one table, kFields, which ties a field's
 * name to its member and its built-in address. A server dictionary, an archive and create() all go
 * through setEach, which puts the built-in address wherever the source has no usable text. The
 * built-in addresses are derived from process-wide hosts kept under a mutex. Changing those hosts
 * affects models filled afterwards, not the addresses already stored in a model.
 */
#include "app/core/util/TQDynamicDomainModel.h"

#include <mutex>

#include "platform/base/value.h"

QV_DEFINE_MODEL(TQDynamicDomainModel)

namespace {

// One row of the table. The name serves both as the server's dictionary key and as the archive
// key, so renaming it loses values stored under the old name. The built-in address is a function,
// not a text, because the hosts can change at run time.
struct Field {
  std::string_view name;
  std::optional<std::string> TQDynamicDomainModel::*member;
  std::string (*builtIn)(const TQDynamicDomainModel::Hosts& hosts);
};

// A new field needs a row here as well as its declaration: without one it is never filled,
// archived or listed in the dictionary.
const Field kFields[] = {
    {"mtavoro", &TQDynamicDomainModel::mtavoro,
     [](const auto& hosts) { return hosts.mobileSite + "/"; }},
    {"mapptavoro", &TQDynamicDomainModel::mapptavoro,
     [](const auto& hosts) { return hosts.appPages + "/"; }},
    {"haoCarDetailPageUrl", &TQDynamicDomainModel::haoCarDetailPageUrl,
     [](const auto& hosts) { return hosts.qualityCarPages + "/"; }},
    {"carDetailPageUrl", &TQDynamicDomainModel::carDetailPageUrl,
     [](const auto& hosts) { return hosts.appPages + "/Pages/Phone/v483/CarDetail.aspx"; }},
    {"authCarDetailPageUrl", &TQDynamicDomainModel::authCarDetailPageUrl,
     [](const auto& hosts) { return hosts.mobileSite + "/authentication/"; }},
    {"orderPageUrl", &TQDynamicDomainModel::orderPageUrl,
     [](const auto& hosts) { return hosts.mobileSite + "/user/authentication/orderlist.aspx"; }},
    {"dealerPageUrl", &TQDynamicDomainModel::dealerPageUrl,
     [](const auto& hosts) { return hosts.appPages + "/pages/phone/v483/dealershop.aspx"; }},
    {"carDetailPageUrlFor486", &TQDynamicDomainModel::carDetailPageUrlFor486,
     [](const auto& hosts) { return hosts.appPages + "/Pages/Phone/v486/CarDetail.aspx"; }},
    {"carDetailPadPageUrl", &TQDynamicDomainModel::carDetailPadPageUrl,
     [](const auto& hosts) { return hosts.appPages + "/Pages/pad/v486/CarDetail.aspx"; }},
};

// Guards g_hosts. Readers get a copy, so no reference to the shared hosts outlives the lock.
std::mutex g_hostsMutex;
TQDynamicDomainModel::Hosts g_hosts;

bool isEmpty(const std::optional<std::string>& text) { return !text || text->empty(); }

}  // namespace

void TQDynamicDomainModel::setDefaultHosts(Hosts hosts) {
  std::lock_guard lock(g_hostsMutex);
  g_hosts = std::move(hosts);
}

TQDynamicDomainModel::Hosts TQDynamicDomainModel::defaultHosts() {
  std::lock_guard lock(g_hostsMutex);
  return g_hosts;
}

std::string TQDynamicDomainModel::defaultValue(std::string_view field) {
  for (const auto& known : kFields) {
    if (known.name == field) return known.builtIn(defaultHosts());
  }
  return {};
}

// Reads the hosts once, before the loop, so the built-in addresses in one model come from the same
// hosts even if setDefaultHosts runs meanwhile. An empty text counts as no value.
template <class ValueOf>
void TQDynamicDomainModel::setEach(ValueOf valueOf) {
  const Hosts hosts = defaultHosts();
  for (const auto& field : kFields) {
    std::optional<std::string> value = valueOf(field);
    this->*field.member = isEmpty(value) ? field.builtIn(hosts) : *value;
  }
}

std::shared_ptr<TQDynamicDomainModel> TQDynamicDomainModel::create() {
  auto model = std::make_shared<TQDynamicDomainModel>();
  model->setEach([](const Field&) { return std::nullopt; });
  return model;
}

std::shared_ptr<TQDynamicDomainModel> TQDynamicDomainModel::modelObjectWithDictionary(
    const base::Json& dictionary) {
  auto model = std::make_shared<TQDynamicDomainModel>();
  model->initWithDictionary(dictionary);
  return model;
}

void TQDynamicDomainModel::initWithDictionary(const base::Json& dictionary) {
  // Different from an empty dictionary: {} yields all the built-in addresses, while an array or a
  // null clears the fields.
  if (!dictionary.is_object()) {
    for (const auto& field : kFields) (this->*field.member).reset();
    return;
  }
  setEach([&dictionary](const Field& field) -> std::optional<std::string> {
    // The call returns a temporary; binding it to a const reference keeps it alive to the end of
    // the lambda.
    const base::Json& value = objectOrNilForKey(field.name, dictionary);
    // A value of another type, such as the number 5, is treated as missing and gets the built-in
    // address.
    if (!value.is_string()) return std::nullopt;
    return value.get<std::string>();
  });
}

base::Json TQDynamicDomainModel::objectOrNilForKey(std::string_view key,
                                                   const base::Json& dictionary) {
  const base::Json& value = base::member(dictionary, key);
  return value.is_null() ? base::absent() : value;
}

base::Json TQDynamicDomainModel::dictionaryRepresentation() const {
  base::Json dictionary = base::Json::object();
  for (const auto& field : kFields) {
    // Unset fields are left out instead of being written as null, so a cleared model gives {}.
    if (const auto& value = this->*field.member) dictionary[std::string(field.name)] = *value;
  }
  return dictionary;
}

std::string TQDynamicDomainModel::description() const {
  return base::dumpJson(dictionaryRepresentation(), base::JsonStyle::Pretty);
}

void TQDynamicDomainModel::encodeWithCoder(base::KeyedArchiver& coder) const {
  for (const auto& field : kFields) coder.encode(field.name, this->*field.member);
}

void TQDynamicDomainModel::initWithCoder(const base::KeyedUnarchiver& coder) {
  setEach([&coder](const Field& field) {
    // The decoded value is an optional within an optional: the outer one is empty when decoding
    // gives nothing, the inner one when an unset field was archived. Both collapse to no value
    // here, and setEach then supplies the built-in address.
    return coder.decode<std::optional<std::string>>(field.name).value_or(std::nullopt);
  });
}

std::string TQDynamicDomainModel::getQuellfarURLwithCarID(const base::Json& carId) const {
  // The root must end with "/", since the id follows it directly: a root ending in "hao/" and car
  // 123 give "hao/123.html" at the end. An unset root leaves just "123.html".
  return haoCarDetailPageUrl.value_or("") + std::to_string(base::integerValue(carId)) + ".html";
}

std::string TQDynamicDomainModel::getMarlentoRenZhengURLwithCarID(const base::Json& carId) const {
  return authCarDetailPageUrl.value_or("") + "/" + std::to_string(base::integerValue(carId)) +
         ".html";
}
