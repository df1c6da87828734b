#pragma once
// One activity of the market's banner: the banner picture, the page a tap opens, and what sharing
// the activity sends. Ids and the position are carried as the server gives them.

#include <memory>
#include <optional>
#include <string>

#include "platform/base/model.h"

struct AdlistItemModel : base::Model {
  QV_MODEL(AdlistItemModel, base::Model)
  QV_FIELD(std::optional<std::string>, title);  // address of the banner picture
  QV_FIELD(base::Json, position);
  QV_FIELD(std::optional<std::string>, url);  // the activity's page
  QV_FIELD(base::Json, pid);
  QV_FIELD(base::Json, cid);
  QV_FIELD(std::optional<std::string>, articletitle);
  QV_FIELD(std::optional<std::string>, content);
  QV_FIELD(std::optional<std::string>, shorturl);
  QV_FIELD(std::optional<std::string>, icon);

  // Every field empty for anything but a dictionary.
  static std::shared_ptr<AdlistItemModel> initWithJson(const base::Json& json);
  std::string description() const;
};
