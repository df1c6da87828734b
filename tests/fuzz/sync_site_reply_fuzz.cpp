// An outside site's page through the sync's scrapes, and a server answer through the readers of
// recipes and report verdicts. A scraped value is what one line held: never a line break, and
// always text; the readers take any answer.

#include "app/core/network/TQResponseModel.h"
#include "app/distribution/SyncRecipes.h"
#include "app/distribution/TQSyncViewController.h"
#include "platform/base/text.h"
#include "platform/base/value.h"
#include "tests/fuzz/fuzz_target.h"

namespace {

void scraped(const std::optional<std::string>& value) {
  if (!value) return;
  qvfuzz::require(base::isValidUtf8(*value));
  qvfuzz::require(value->find('\n') == std::string::npos);
}

}  // namespace

QV_FUZZ_TARGET(sync_site_reply) {
  const base::Bytes page(input.begin(), input.end());
  for (const char* name : sync_sites::kHomeFields)
    scraped(sync_sites::scrape(page, sync_sites::homeFieldPattern(name)));
  for (const char* pattern :
       {sync_sites::kPageTokenPattern, sync_sites::kSubIdPattern, sync_sites::kTokenPattern})
    scraped(sync_sites::scrape(page, pattern));
  auto json = base::parseJson(qvfuzz::text(input));
  const auto envelope = TQResponseModel::initWithAnswer(json ? *json : base::absent());
  const auto recipe = sync_recipes::readRecipeReply(envelope);
  qvfuzz::require(recipe.kind == sync_recipes::RecipeReply::kBad || recipe.recipe.is_object());
  (void)sync_recipes::judgeReport(envelope);
}
