/*
 * Builds a salesperson from a server object by walking two tables of member pointers, one for
 * texts and one for numbers. The twins are emptied first, then values of the right kind are
 * copied, and last the twins of the link time and the type are derived from the raw fields. That
 * order matters, since the last step reads what the copying stored.
 */
#include "app/records/SalesPersonModel.h"

#include "app/records/RecordDescription.h"
#include "platform/base/value.h"

QV_DEFINE_MODEL(SalesPersonModel)

namespace {

using SalesText = std::optional<std::string> SalesPersonModel::*;
using SalesNumber = base::Json SalesPersonModel::*;

// Ties a JSON key to the raw field and the twin it fills. The key may differ from the field name:
// "description" fills salesdescription.
struct TextField {
  const char* key;
  SalesText raw;
  SalesText twin;
};
// A text's twin is the text itself.
constexpr TextField kTextFields[] = {
    {"salesname", &SalesPersonModel::salesname, &SalesPersonModel::txtsalesname},
    {"salesphone", &SalesPersonModel::salesphone, &SalesPersonModel::txtsalesphone},
    {"salesqq", &SalesPersonModel::salesqq, &SalesPersonModel::txtsalesqq},
    {"salesimgurl", &SalesPersonModel::salesimgurl, &SalesPersonModel::txtsalesimgurl},
    {"description", &SalesPersonModel::salesdescription, &SalesPersonModel::txtsalesdescription},
};

// No twin is listed because numbers have no common rule: salesid has none, saleslinktime is
// printed as text and salestype is mapped to a word.
struct SalesNumberField {
  const char* key;
  SalesNumber raw;
};
constexpr SalesNumberField kNumberFields[] = {
    {"salesid", &SalesPersonModel::salesid},
    {"salestype", &SalesPersonModel::salestype},
    {"saleslinktime", &SalesPersonModel::saleslinktime},
};

}  // namespace

std::shared_ptr<SalesPersonModel> SalesPersonModel::initWithJson(const base::Json& json) {
  auto person = std::make_shared<SalesPersonModel>();
  // Done before the check for an object, so that even the early return gives empty texts rather
  // than absent ones.
  for (const auto& field : kTextFields) (*person).*field.twin = std::string();
  person->txtsaleslinktime = std::string();
  person->txtsalestype = std::string();
  if (!json.is_object()) return person;
  for (const auto& field : kTextFields) {
    const base::Json& value = base::member(json, field.key);
    // A text sent as another kind is not converted: a salesqq of 12345 as a number leaves the raw
    // field absent and its twin empty.
    if (!value.is_string()) continue;
    (*person).*field.raw = value.get<std::string>();
    (*person).*field.twin = value.get<std::string>();
  }
  for (const auto& field : kNumberFields) {
    const base::Json& value = base::member(json, field.key);
    if (value.is_number()) (*person).*field.raw = value;
  }
  // Tests the stored field, not the JSON, so a value dropped above for its kind keeps an empty
  // twin too.
  if (!person->saleslinktime.is_null())
    person->txtsaleslinktime = base::stringValue(person->saleslinktime);
  // Type 1 gives kIndividualText, 0 or 2 gives kDealerText; without a type the twin stays empty
  // instead of passing for a dealer.
  if (!person->salestype.is_null())
    person->txtsalestype =
        base::integerValue(person->salestype) == 1 ? kIndividualText : kDealerText;
  return person;
}

// The labels are spelled out because their spacing before the colon varies.
std::string SalesPersonModel::description() const {
  return records::describeLabelledFields(*this, {{"salesdescription: ", "salesdescription"},
                                                 {"salesimgurl: ", "salesimgurl"},
                                                 {"salesqq : ", "salesqq"},
                                                 {"saleslinktime : ", "saleslinktime"},
                                                 {"salesid : ", "salesid"},
                                                 {"salesname : ", "salesname"},
                                                 {"salesphone : ", "salesphone"},
                                                 {"salestype : ", "salestype"},
                                                 {"txtsalesdescription: ", "txtsalesdescription"},
                                                 {"txtsalesimgurl: ", "txtsalesimgurl"},
                                                 {"txtsalesqq : ", "txtsalesqq"},
                                                 {"txtsaleslinktime : ", "txtsaleslinktime"},
                                                 {"txtsalesname : ", "txtsalesname"},
                                                 {"txtsalesphone : ", "txtsalesphone"},
                                                 {"txtsalestype : ", "txtsalestype"}});
}
