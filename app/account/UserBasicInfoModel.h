#pragma once
// A dealer account's basic information, kept as the answer gave it (a number stays a number, a
// text a text) so that it can be cached by keyed archiving.

#include <string>

#include "platform/base/model.h"

struct UserBasicInfoModel : base::Model {
  QV_MODEL(UserBasicInfoModel, base::Model)
  QV_FIELD(base::Json, cname);
  QV_FIELD(base::Json, phone);
  QV_FIELD(base::Json, managetype);
  QV_FIELD(base::Json, memberId);
  QV_FIELD(base::Json, address);
  QV_FIELD(base::Json, dealerstate);
  QV_FIELD(base::Json, username);
  QV_FIELD(base::Json, isbailcar);
  QV_FIELD(base::Json, bdpmstatue);
  QV_FIELD(base::Json, dealerid);
  QV_FIELD(base::Json, pname);

  // Every field from the dictionary's value under its name; nothing for a null dictionary.
  static UserBasicInfoModel initWithJson(const base::Json& dictionary);
  // One "key : value" line per field, in declaration order.
  std::string description() const;
};
