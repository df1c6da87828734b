#pragma once
// Addresses of the listing platform's mobile pages that the server may change without a release:
// the roots of the mobile sites and the car-detail, certification, order and dealer-shop pages.
// Every field falls back to a built-in address when it is absent, null or empty; the model in use
// is the online configuration's (TQConfigProvider::domainModel).

#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "platform/base/model.h"

struct TQDynamicDomainModel : base::Model {
  QV_MODEL(TQDynamicDomainModel, base::Model)
  QV_FIELD(std::optional<std::string>, mtavoro);              // mobile site root, ends with "/"
  QV_FIELD(std::optional<std::string>, mapptavoro);           // application pages root
  QV_FIELD(std::optional<std::string>, haoCarDetailPageUrl);  // quality-car pages root
  QV_FIELD(std::optional<std::string>, carDetailPageUrl);
  QV_FIELD(std::optional<std::string>, authCarDetailPageUrl);  // certified-car pages root
  QV_FIELD(std::optional<std::string>, orderPageUrl);
  QV_FIELD(std::optional<std::string>, dealerPageUrl);
  QV_FIELD(std::optional<std::string>, carDetailPageUrlFor486);
  QV_FIELD(std::optional<std::string>, carDetailPadPageUrl);

  // The hosts of the built-in addresses, without a trailing "/": configuration, by default the
  // local sandbox server's.
  struct Hosts {
    std::string mobileSite = "http://127.0.0.1:8080/m";
    std::string appPages = "http://127.0.0.1:8080/mapp";
    std::string qualityCarPages = "http://127.0.0.1:8080/hao";
  };
  static void setDefaultHosts(Hosts hosts);
  static Hosts defaultHosts();
  // The built-in address of a field; empty for a name that is none of the nine.
  static std::string defaultValue(std::string_view field);

  // A model with all nine built-in addresses.
  static std::shared_ptr<TQDynamicDomainModel> create();
  // From a server dictionary: each value, or the built-in address. Anything but a dictionary
  // gives a model without any address.
  static std::shared_ptr<TQDynamicDomainModel> modelObjectWithDictionary(
      const base::Json& dictionary);
  void initWithDictionary(const base::Json& dictionary);
  // The member, or absent when it is null.
  static base::Json objectOrNilForKey(std::string_view key, const base::Json& dictionary);
  // The present fields under their names.
  base::Json dictionaryRepresentation() const;
  std::string description() const;

  // An archive of an older version that lacks a key (or holds an empty text) gets the built-in
  // address for it.
  void encodeWithCoder(base::KeyedArchiver& coder) const;
  void initWithCoder(const base::KeyedUnarchiver& coder);

  // The quality-car page of a car: the root followed by "<id>.html".
  std::string getQuellfarURLwithCarID(const base::Json& carId) const;
  // The certified-car page of a car: the root, "/", "<id>.html".
  std::string getMarlentoRenZhengURLwithCarID(const base::Json& carId) const;

 private:
  // Applies `value` (or the built-in address when it has none) to every field.
  template <class ValueOf>
  void setEach(ValueOf valueOf);
};
