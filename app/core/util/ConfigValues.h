#pragma once
// What the shell's configuration provider holds, for the layers below the shell: the filter value
// lists, the market filter definition (the shared one, and fresh copies for screens that change
// selections on their own), the subscription filter definition, the web-page addresses, the hot
// brands and the outside sites cars sync to. The provider keeps them fresh from its cache and the
// server; the shell fills the slots with it at launch. Until then the lists are empty, the
// definitions have no parts and the addresses are the built-in ones.
//
//   const base::Json levels = base::member(ConfigValues::filterValues(), "Levels");
//   auto groups = ConfigValues::separateFilterDefinition()->filter;
//
// Tests fill the slots from the shipped files in one line (app/core/tests/ShippedConfig.h):
//   ShippedConfig config;

#include <functional>
#include <memory>
#include <optional>

#include "platform/base/json_fwd.h"

struct TQDynamicDomainModel;
struct TQFilterBaseModel;

struct ConfigValues {
  using Values = std::function<base::Json()>;
  using Definition = std::function<std::shared_ptr<TQFilterBaseModel>()>;
  using Domains = std::function<std::shared_ptr<TQDynamicDomainModel>()>;
  using Reload = std::function<bool()>;
  using Counts = std::function<std::optional<base::Json>()>;

  struct Slots {
    Values filterValues;
    // One definition that every reader shares: selections set on its parts are seen by all.
    Definition filterDefinition;
    // A new definition, parsed again, on every call.
    Definition separateFilterDefinition;
    Definition separateAttentionDefinition;
    // Builds the shared definition again from its file; true when one was built.
    Reload reloadFilterDefinition;
    Domains webDomains;
    Values hotBrands;
    Counts searchRecommendCounts;
    // True when stored counts were removed.
    Reload removeSearchRecommendCounts;
  };
  static Slots& slots();
  // Slots that answer from the shipped files alone, as the provider does on a first start before
  // its refreshes.
  static Slots shippedSlots();

  // The value lists by name ("Prices", "Levels", "CompanyType", …); an object.
  static base::Json filterValues();
  // Never null.
  static std::shared_ptr<TQFilterBaseModel> filterDefinition();
  static std::shared_ptr<TQFilterBaseModel> separateFilterDefinition();
  static std::shared_ptr<TQFilterBaseModel> separateAttentionDefinition();
  // After it, the shared definition's parts are new ones, with the file's own selections; false
  // (nothing changed) until the shell fills it.
  static bool reloadFilterDefinition();
  // Never null.
  static std::shared_ptr<TQDynamicDomainModel> webDomains();
  // {"brandid", "brandname", "logo"} each; an array.
  static base::Json hotBrands();
  // Search keyword to number of matching cars, as the server last counted them; none when
  // nothing is stored.
  static std::optional<base::Json> searchRecommendCounts();
  // True when stored counts were removed; false (nothing removed) until the shell fills it.
  static bool removeSearchRecommendCounts();
  // The outside sites, a new list on every call: {"name", "id", "img"} each; the site with id 6
  // only when asked for.
  static base::Json syncSites(bool containTaoChe);

  // The shipped files as read (resources/config): a missing or unreadable file, or one of another
  // kind, gives an empty object (an empty array for the hot brands).
  static base::Json shippedFilterValues();
  static base::Json shippedFilterDefinition();
  static base::Json shippedAttentionDefinition();
  static base::Json shippedHotBrands();
};
