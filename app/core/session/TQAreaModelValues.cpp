// The area as a value: comparing, copying, filling a level from a region row, its display name
// and its filter-bar item.

#include <cstdio>
#include <nlohmann/json.hpp>

#include "app/core/session/TQAreaModel.h"
#include "app/records/TQFilterItemModel.h"
#include "platform/base/value.h"

namespace {

bool emptyText(const std::optional<std::string>& text) { return !text || text->empty(); }

long long idValue(const std::optional<std::string>& id) {
  return id ? base::integerValueOfText(*id) : 0;
}

// A missing or non-text value gives none, so a setter using this clears the old name instead of
// keeping it beside a new id.
std::optional<std::string> textOf(const base::Model& row, const char* field) {
  auto value = row.valueForKey(field);
  if (value.is_string()) return value.get<std::string>();
  return std::nullopt;
}

std::optional<std::string> idOf(const base::Model& row, const char* field) {
  // The result is never empty text, so an area whose level was filled through this is no longer
  // null for isNull().
  return std::to_string(base::integerValue(row.valueForKey(field)));
}

// Coordinates from a row are printed with six decimals.
std::optional<std::string> degreesOf(const base::Model& row, const char* field) {
  char text[64];
  // Gives 39.9 as "39.900000"; snprintf cuts a longer number to the buffer instead of writing past
  // it.
  std::snprintf(text, sizeof text, "%f", base::doubleValue(row.valueForKey(field)));
  return std::string(text);
}

// The first `count` code points of UTF-8 text, and whether it had more.
std::pair<std::string, bool> leadingCharacters(const std::string& text, std::size_t count) {
  std::size_t characters = 0;
  for (std::size_t i = 0; i < text.size(); ++i) {
    // Bytes of the form 10xxxxxx continue a character, so only the first byte of each one is
    // counted.
    if ((static_cast<unsigned char>(text[i]) & 0xC0) == 0x80) continue;
    // Cuts at the first byte of the character after the last one kept: six characters of 3 bytes
    // with a count of 5 return at i = 15. Exactly five characters run to the end of the loop and
    // count as uncut.
    if (characters++ == count) return {text.substr(0, i), true};
  }
  return {text, false};
}

}  // namespace

bool TQAreaModel::isNull() const {
  return emptyText(areaid) && emptyText(pid) && emptyText(cid) && emptyText(countyid) &&
         !countyName;
}

bool TQAreaModel::isEqualToArea(const TQAreaModel& other) const {
  // Names and coordinates take no part, so two areas with the same ids but different names are
  // equal.
  return idValue(areaid) == idValue(other.areaid) && idValue(pid) == idValue(other.pid) &&
         idValue(cid) == idValue(other.cid) && idValue(countyid) == idValue(other.countyid);
}

void TQAreaModel::setEqualToArea(const TQAreaModel& other) {
  // Going through the field names copies unset values as well, which setNull() relies on: it
  // copies a fresh area whose fields are all unset.
  for (const auto& name : ownFieldNames()) setValueForKey(name, other.valueForKey(name));
}

void TQAreaModel::setNull() { setEqualToArea(TQAreaModel()); }

std::string TQAreaModel::getNameOfAreaModel() const {
  std::string name = "全国";
  // A level needs both its name and its id: a city name without a city id falls through to the
  // province.
  if (cName && cid)
    name = *cName;
  else if (pName && pid)
    name = *pName;
  else if (areaName && areaid)
    name = *areaName;
  auto [head, cut] = leadingCharacters(name, 5);
  return cut ? head + "…" : head;
}

void TQAreaModel::setHotValueWithModel(const base::Model& hotArea) {
  areaid = idOf(hotArea, "HI");
  areaName = textOf(hotArea, "HN");
}

void TQAreaModel::setProvinceValueWithModel(const base::Model& province) {
  pid = idOf(province, "PI");
  pName = textOf(province, "PN");
  pLat = degreesOf(province, "lat");
  pLng = degreesOf(province, "lng");
}

void TQAreaModel::setCityValueWithModel(const base::Model& city) {
  cid = idOf(city, "CI");
  cName = textOf(city, "CN");
  cLat = degreesOf(city, "lat");
  cLng = degreesOf(city, "lng");
}

void TQAreaModel::setCountyValueWithModel(const base::Model& county) {
  countyid = idOf(county, "countyid");
  countyName = textOf(county, "countyName");
}

std::vector<std::shared_ptr<TQFilterItemModel>>
TQAreaModel::selectedAreaFilterItemModelFromAreaModel(const TQAreaModel& area,
                                                      TQFilterItemModel& parent) {
  auto item = std::make_shared<TQFilterItemModel>();
  item->selected = 1;
  // Here an empty text counts as missing, for the name as well as the id, so the item of a chosen
  // level has both a title and a value.
  if (!emptyText(area.cid) && !emptyText(area.cName)) {
    item->title = area.cName;
    item->value = area.cid;
  } else if (!emptyText(area.pid) && !emptyText(area.pName)) {
    item->title = area.pName;
    item->value = area.pid;
  } else if (!emptyText(area.areaid) && !emptyText(area.areaName)) {
    item->title = area.areaName;
    item->value = area.areaid;
  } else {
    // The value stays unset, and the selection made above is taken back, because no level was
    // usable.
    item->title = "全国";
    item->selected = 0;
  }
  // Only the selection is passed to the parent; the new item is returned and not attached to it
  // here.
  parent.selected = item->selected;
  return {item};
}
