/*
 * Asks the app's server for a site's recipe and later reports the reply that the site gave. Both
 * requests carry the current dealer's id and turn the envelope into a small result through a
 * reader of their own: readRecipeReply for the recipe, judgeReport for the report. Cancelled
 * requests call nothing back, so a caller cannot count on hearing an end.
 */
#include "app/distribution/SyncRecipes.h"

#include "app/core/network/APIServers.h"
#include "app/core/network/RequestFailure.h"
#include "app/core/network/TQAPIHelper.h"
#include "app/core/session/UserInfoModel.h"
#include "app/core/util/Base64.h"
#include "platform/base/value.h"

namespace sync_recipes {
namespace {

// Null when no user is loaded; the requests are sent all the same.
base::Json dealerId() {
  auto user = UserInfoModel::loadModel();
  return user ? user->dealerid : base::Json();
}

std::string address(const char* file) {
  return TQAPIHelper::urlWithHost(APIServers::apiHost(), kPath, file);
}

}  // namespace

RecipeReply readRecipeReply(const TQResponseModel& envelope) {
  if (envelope.returncode != 0 || !envelope.result.is_array()) return {};
  // The first object with a "Result" member decides: in [5, {"a":1}, {"Result":false}] the third
  // gives kRefused and is returned with it. Without such an element the default reply is returned.
  for (const auto& element : envelope.result) {
    if (!element.is_object() || !element.contains("Result")) continue;
    return {base::boolValue(element["Result"]) ? RecipeReply::kUsable : RecipeReply::kRefused,
            element};
  }
  return {};
}

Verdict judgeReport(const TQResponseModel& envelope) {
  if (envelope.returncode != 0) return {false, envelope.returncode, envelope.message};
  // Code 0 without a result is no success, and there is no reason to pass on.
  if (base::isAbsentOrNull(envelope.result)) return {false, 0, std::nullopt};
  // The server writes the members of an object without its braces.
  const auto parsed = envelope.result.is_string()
                          ? base::parseJson("{" + envelope.result.get<std::string>() + "}")
                          : std::nullopt;
  // A result that is not a string, or does not parse, ends as the default verdict.
  if (!parsed || !parsed->is_object()) return {};
  const base::Json& code = base::member(*parsed, "StatusCode");
  // Success needs a StatusCode of 1: the text "StatusCode":1 becomes {"StatusCode":1} and passes,
  // while "StatusCode":3,"tip":"x" gives code 3 with reason x.
  if (!base::isAbsentOrNull(code) && base::integerValue(code) == 1) return {true, 0, std::nullopt};
  Verdict verdict;
  if (!base::isAbsentOrNull(code)) verdict.statuscode = base::integerValue(code);
  const base::Json& tip = base::member(*parsed, "tip");
  if (!base::isAbsentOrNull(tip)) verdict.reason = base::stringValue(tip);
  return verdict;
}

TQBaseModel::Request requestRecipe(std::int64_t webId, const std::string& infoId, RecipeDone done,
                                   Failed failed) {
  // The site's id travels as "websites" here but as "websiteid" in the report.
  const base::Json params = {{"websites", webId}, {"dealerid", dealerId()}, {"infoid", infoId}};
  return TQBaseModel::requestWithUrl(
      address(kRecipeFile), TQAPIHelper::signNeedOptionParams(params), KZHttpRequest::kMethodGet,
      [done](const auto&, const TQResponseModel& envelope, const TQRequestResult&) {
        done(readRecipeReply(envelope));
      },
      [failed](const auto&, const base::Error& error) {
        if (!RequestFailure::isCancellation(error)) failed(error);
      });
}

TQBaseModel::Request sendReport(std::int64_t webId, const std::string& infoId,
                                const std::string& resurl, const base::Bytes& reply,
                                ReportDone done) {
  // The site's reply is raw bytes, so Base64 makes it text that fits a request parameter.
  const base::Json params = {{"dealerid", dealerId()},      {"websiteid", webId},
                             {"infoid", infoId},            {"syncType", 1},
                             {"resurl", resurl},            {"responsebase64string", Base64::encode(reply)}};
  return TQBaseModel::requestWithUrl(
      address(kReportFile), TQAPIHelper::signNeedOptionParams(params), KZHttpRequest::kMethodPost,
      [done](const auto&, const TQResponseModel& envelope, const TQRequestResult&) {
        done(judgeReport(envelope));
      },
      [done](const auto&, const base::Error& error) {
        // The error's details are dropped; the caller gets the default verdict.
        if (!RequestFailure::isCancellation(error)) done({});
      });
}

}  // namespace sync_recipes
