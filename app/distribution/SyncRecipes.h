#pragma once
// The two requests a sync run makes of the application API server for each site: the recipe (how
// to publish this car on that site) and the report of the site's reply, with the verdict the
// server's answer gives. The driver applies the verdict to the row.

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "app/core/network/TQBaseModel.h"
#include "platform/base/error.h"
#include "platform/base/value_types.h"

namespace sync_recipes {

inline constexpr const char* kPath = "/n/qvn/v2";
inline constexpr const char* kRecipeFile = "/PublishTool/GetPublishCarInfo.ashx";
inline constexpr const char* kReportFile = "/PublishTool/CheckPubCarResult.ashx";

// What a recipe reply holds: a recipe, a refusal ("Result" false), or nothing usable.
struct RecipeReply {
  enum Kind { kUsable, kRefused, kBad } kind = kBad;
  base::Json recipe;  // the first element holding "Result", for kUsable and kRefused
};
// Only the first element holding "Result" counts: a second would start a second chain on the
// same row and post the car twice.
RecipeReply readRecipeReply(const TQResponseModel& envelope);

// The server's judgement of a site's reply. `statuscode` is absent when the row keeps its code.
struct Verdict {
  bool accepted = false;
  std::optional<std::int64_t> statuscode;
  std::optional<std::string> reason;
};
Verdict judgeReport(const TQResponseModel& envelope);

using RecipeDone = std::function<void(const RecipeReply& reply)>;
// A transport failure other than a cancel; a cancel reports nothing.
using Failed = std::function<void(const base::Error& error)>;
using ReportDone = std::function<void(const Verdict& verdict)>;

// GET of the site's recipe for the car, signed for the signed-in dealer.
TQBaseModel::Request requestRecipe(std::int64_t webId, const std::string& infoId, RecipeDone done,
                                   Failed failed);
// POST of the site's raw reply (Base64) and the address that gave it; a transport failure other
// than a cancel is a verdict of its own (failed, code unchanged).
TQBaseModel::Request sendReport(std::int64_t webId, const std::string& infoId,
                                const std::string& resurl, const base::Bytes& reply,
                                ReportDone done);

}  // namespace sync_recipes
