#pragma once
// The typed form of a recipe's main fields. The driver reads recipes as dictionaries; this record
// is for readers that want the fields by name.

#include <optional>
#include <string>

#include "app/core/network/TQBaseModel.h"

struct TQSyncResultModel : TQBaseModel {
  QV_MODEL(TQSyncResultModel, TQBaseModel)

  QV_FIELD(base::Json, WebSiteId);
  QV_FIELD(std::optional<std::string>, LoginUrl);
  QV_FIELD(std::optional<std::string>, LoginPostData);
  QV_FIELD(std::optional<std::string>, VerifyCodeUrl);
  QV_FIELD(base::Json, PostCarHeaders);
  QV_FIELD(std::optional<std::string>, PostCarUrl);
  QV_FIELD(std::optional<std::string>, PostCarData);
};
