/*
 * Gives lower layers the configuration through a set of replaceable functions. Each reader calls
 * its slot and, when the slot is empty, falls back to an empty list, an empty definition, the
 * built-in addresses or a plain "nothing", so callers need not check whether the slots were
 * filled. `shippedSlots` makes a set that answers from the bundled files, while `syncSites` uses a
 * fixed table and no slot at all.
 */
#include "app/core/util/ConfigValues.h"

#include <optional>
#include <string>

#include "app/core/util/KZCore.h"
#include "app/core/util/TQDynamicDomainModel.h"
#include "app/records/TQFilterBaseModel.h"
#include "platform/base/bundle.h"
#include "platform/base/files.h"
#include "platform/base/property_list.h"
#include "platform/base/value.h"

namespace {

std::optional<base::Bytes> shippedFile(const char* name, const char* type) {
  auto path = base::Bundle::mainBundle().pathForResource(name, type);
  return path ? base::files::readFile(*path) : std::nullopt;
}

base::Json shippedDictionary(const char* name) {
  auto bytes = shippedFile(name, "json");
  auto json = bytes ? KZCore::dictionaryFromJsonData(*bytes) : std::nullopt;
  return json ? std::move(*json) : base::Json::object();
}

struct SyncSite {
  const char* name;
  unsigned id;
  const char* img;
};
// `syncSites` hands the sites out in this order, which follows neither the ids nor the names.
constexpr SyncSite kSyncSites[] = {
    {"Marlento", 0, "sync_icon_tavoro"}, {"58同城", 7, "sync_icon_58"},
    {"赶集好车", 3, "sync_icon_ganji"},  {"淘车网", 6, "sync_icon_taoche"},
    {"百姓网", 2, "sync_icon_baixing"},  {"华夏二手车", 4, "sync_icon_huaxia"},
    {"51汽车", 1, "sync_icon_51auto"},   {"搜狐二手车", 5, "sync_icon_sohu"},
};
// The one site some sync screens leave out.
constexpr unsigned kTaoCheId = 6;

}  // namespace

// Made on first use with every slot empty. The reference is to the one process-wide set, so an
// assignment through it changes what all later readers get.
ConfigValues::Slots& ConfigValues::slots() {
  static Slots filled;
  return filled;
}

ConfigValues::Slots ConfigValues::shippedSlots() {
  // A pointer to a pointer: the reading and the reloading function both capture the outer one, so
  // a reload that replaces the inner definition is seen by the next read. Capturing the definition
  // itself would leave each function with its own copy of the pointer. Every call of
  // `shippedSlots` makes a new cell, so two sets share no selections.
  auto shared = std::make_shared<std::shared_ptr<TQFilterBaseModel>>();
  return Slots{
      .filterValues = [] { return shippedFilterValues(); },
      .filterDefinition =
          [shared] {
            // Parsed on the first read only; later reads must return the same object, or
            // selections set by one screen would be lost to the others.
            if (!*shared)
              *shared = TQFilterBaseModel::modelObjectWithDictionary(shippedFilterDefinition());
            return *shared;
          },
      .separateFilterDefinition =
          [] { return TQFilterBaseModel::modelObjectWithDictionary(shippedFilterDefinition()); },
      .separateAttentionDefinition =
          [] { return TQFilterBaseModel::modelObjectWithDictionary(shippedAttentionDefinition()); },
      .reloadFilterDefinition =
          [shared] {
            *shared = TQFilterBaseModel::modelObjectWithDictionary(shippedFilterDefinition());
            return true;
          },
      .webDomains = [] { return TQDynamicDomainModel::create(); },
      .hotBrands = [] { return shippedHotBrands(); },
      .searchRecommendCounts = [] { return std::optional<base::Json>(); },
      .removeSearchRecommendCounts = [] { return false; },
  };
}

base::Json ConfigValues::filterValues() {
  return slots().filterValues ? slots().filterValues() : base::Json::object();
}

namespace {

std::shared_ptr<TQFilterBaseModel> definitionFrom(const ConfigValues::Definition& slot) {
  auto definition = slot ? slot() : nullptr;
  return definition ? definition : std::make_shared<TQFilterBaseModel>();
}

}  // namespace

std::shared_ptr<TQFilterBaseModel> ConfigValues::filterDefinition() {
  return definitionFrom(slots().filterDefinition);
}

std::shared_ptr<TQFilterBaseModel> ConfigValues::separateFilterDefinition() {
  return definitionFrom(slots().separateFilterDefinition);
}

std::shared_ptr<TQFilterBaseModel> ConfigValues::separateAttentionDefinition() {
  return definitionFrom(slots().separateAttentionDefinition);
}

bool ConfigValues::reloadFilterDefinition() {
  // The slot is tested before it is called because calling an empty std::function throws.
  return slots().reloadFilterDefinition && slots().reloadFilterDefinition();
}

std::shared_ptr<TQDynamicDomainModel> ConfigValues::webDomains() {
  auto domains = slots().webDomains ? slots().webDomains() : nullptr;
  return domains ? domains : TQDynamicDomainModel::create();
}

base::Json ConfigValues::hotBrands() {
  return slots().hotBrands ? slots().hotBrands() : base::Json::array();
}

std::optional<base::Json> ConfigValues::searchRecommendCounts() {
  return slots().searchRecommendCounts ? slots().searchRecommendCounts() : std::nullopt;
}

bool ConfigValues::removeSearchRecommendCounts() {
  return slots().removeSearchRecommendCounts && slots().removeSearchRecommendCounts();
}

base::Json ConfigValues::syncSites(bool containTaoChe) {
  base::Json sites = base::Json::array();
  for (const auto& site : kSyncSites) {
    // The table has eight sites, so leaving this one out gives seven, the others keeping their
    // order.
    if (site.id == kTaoCheId && !containTaoChe) continue;
    // The nested braces are pairs that start with a string, which the JSON library reads as one
    // object with three keys and not as a list of lists.
    sites.push_back({{"name", site.name}, {"id", site.id}, {"img", site.img}});
  }
  return sites;
}

base::Json ConfigValues::shippedFilterValues() {
  auto bytes = shippedFile("FilterValues", "plist");
  auto values = bytes ? base::readPropertyList(*bytes) : std::nullopt;
  // A property list may have an array or a single value at its root; only a dictionary is passed
  // on, since callers look lists up by name.
  return values && values->is_object() ? std::move(*values) : base::Json::object();
}

base::Json ConfigValues::shippedFilterDefinition() { return shippedDictionary("filter"); }

base::Json ConfigValues::shippedAttentionDefinition() {
  return shippedDictionary("filter_attention");
}

base::Json ConfigValues::shippedHotBrands() {
  auto bytes = shippedFile("hotBrands", "json");
  auto json = bytes ? KZCore::arrayFromJsonData(*bytes) : std::nullopt;
  return json ? std::move(*json) : base::Json::array();
}
