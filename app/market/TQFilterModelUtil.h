#pragma once
// What the market fills into a market filter from outside the record: display texts from the
// filter value lists, and a subscription's conditions with names from the car catalogue.

#include <memory>

#include "platform/base/json_fwd.h"

struct TQCarAttenModel;
struct TQFilterModel;

struct TQFilterModelUtil {
  // A filter of the dictionary's request keys and "specid", values as held, with the display
  // texts the value lists give (a value outside its list gives none); isMulti set. Anything but
  // a dictionary gives an empty filter.
  static std::shared_ptr<TQFilterModel> initWithJson(const base::Json& json);

  // Sets the subscription's conditions into the filter: each that is set (ids and numbers from 1,
  // texts of a character or more, the dealer type even at 0) with its display text; brand,
  // series and model version named from the catalogue; mileage and age ranges worded ("3万以下",
  // "1-3年"). What the subscription leaves unset stays as it was.
  static void convertFromAttentionModel(TQFilterModel& filter, const TQCarAttenModel& attention);
};
