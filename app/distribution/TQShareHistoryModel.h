#pragma once
// One share as the share history reports it: a shop share (type 10) or a share of cars (20),
// with its time, texts, pictures and channel. Values are kept as the server sends them.

#include <memory>
#include <string>

#include "platform/base/model.h"

struct TQShareHistoryModel : base::Model {
  QV_MODEL(TQShareHistoryModel, base::Model)
  QV_FIELD(base::Json, dealerid);
  QV_FIELD(base::Json, content);
  QV_FIELD(base::Json, appid);
  QV_FIELD(base::Json, createtimeshow);
  QV_FIELD(base::Json, channeltype);
  QV_FIELD(base::Json, thumbnailurls);  // joined with ","
  QV_FIELD(base::Json, dealername);
  QV_FIELD(base::Json, type);
  QV_FIELD(base::Json, createtime);
  QV_FIELD(base::Json, shareid);
  QV_FIELD(base::Json, dealerlogo);
  QV_FIELD(base::Json, carcount);

  static constexpr long kStoreShare = 10;
  static constexpr long kCarShare = 20;

  // An empty record for anything but an object.
  static std::shared_ptr<TQShareHistoryModel> initWithJson(const base::Json& share);
  // "key : value" and a line break per field, in the order above.
  std::string description() const;
};
