#pragma once
// A salesperson of the dealer: the contact of a sale car, the rows of the salesperson pickers and
// the staff list of the signed-in user's record.
//
// Each raw field the server sends has a display twin (`txt…`), computed only by initWithJson and
// restored only from an archive: setting a raw field later leaves its twin as it was.

#include <memory>
#include <optional>
#include <string>

#include "platform/base/model.h"

struct SalesPersonModel : base::Model {
  QV_MODEL(SalesPersonModel, base::Model)
  QV_FIELD(base::Json, salesid);  // number as the server sends it; null when none
  QV_FIELD(std::optional<std::string>, salesname);
  QV_FIELD(std::optional<std::string>, salesphone);
  QV_FIELD(std::optional<std::string>, salesqq);
  QV_FIELD(base::Json, salestype);  // 1: an individual; any other number: a dealer
  QV_FIELD(std::optional<std::string>, salesimgurl);
  QV_FIELD(std::optional<std::string>, salesdescription, .json = "description",
           .archive = "description");
  QV_FIELD(base::Json, saleslinktime);
  QV_FIELD(std::optional<std::string>, txtsaleslinktime);
  QV_FIELD(std::optional<std::string>, txtsalesdescription, .archive = "txtdescription");
  QV_FIELD(std::optional<std::string>, txtsalesname);
  QV_FIELD(std::optional<std::string>, txtsalesphone);
  QV_FIELD(std::optional<std::string>, txtsalesqq);
  QV_FIELD(std::optional<std::string>, txtsalestype);
  QV_FIELD(std::optional<std::string>, txtsalesimgurl);

  static constexpr const char* kIndividualText = "个人";
  static constexpr const char* kDealerText = "商家";

  // The salesperson of a server object: each raw field of its kind (texts for the texts, numbers
  // for the numbers; anything else leaves the field absent), and every twin a text, empty where
  // the raw field gives nothing to show. Nothing or a value other than an object gives only the
  // empty twins.
  static std::shared_ptr<SalesPersonModel> initWithJson(const base::Json& json);
  // The debugging text, one line per field.
  std::string description() const;
};
