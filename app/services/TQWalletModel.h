#pragma once
// The dealer's account money as the wallet summary answers it, in yuan.

#include <memory>
#include <string>

#include "app/core/network/TQBaseModel.h"

struct TQWalletModel : TQBaseModel {
  QV_MODEL(TQWalletModel, TQBaseModel)
  QV_FIELD(base::Json, balance);            // available
  QV_FIELD(base::Json, totalfreezeamount);  // frozen

  // An amount as the wallet shows it: "%.2f" of its 32-bit value, and from above 999999 that
  // figure read again in ten-thousands ("123.46万"); empty for no value.
  static std::string amountText(const base::Json& value);
};
