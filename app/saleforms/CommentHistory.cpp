/*
 * Keeps a list of comments in the user defaults: load reads the array under the current user's
 * key, and save extends what load returns and writes the whole array back.
 */
#include "app/saleforms/CommentHistory.h"

#include "app/core/session/UserInfoModel.h"
#include "platform/base/user_defaults.h"
#include "platform/base/value.h"

namespace comment_history {

namespace {

std::string key() {
  auto user = UserInfoModel::loadModel();
  return (user ? base::stringValue(user->userid) : std::string()) + "_historyComment";
}

}  // namespace

std::vector<std::string> load() {
  std::vector<std::string> comments;
  const auto stored = base::UserDefaults::standardUserDefaults().arrayForKey(key());
  if (!stored) return comments;
  for (const auto& entry : *stored) {
    // Entries of another type are skipped, and the next save writes the list back without them.
    if (entry.is_string()) comments.push_back(entry.get<std::string>());
  }
  return comments;
}

void save(const std::string& text) {
  auto comments = load();
  // Makes room before the insert: ten entries are cut to nine, losing the last and oldest.
  if (comments.size() >= kKept) comments.resize(kKept - 1);
  comments.insert(comments.begin(), text);
  auto& defaults = base::UserDefaults::standardUserDefaults();
  defaults.setObject(base::Json(comments), key());
  defaults.synchronize();
}

}  // namespace comment_history
