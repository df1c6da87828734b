#pragma once
// The comments a dealer sent with published cars, kept per user in the user defaults under
// "<userid>_historyComment", newest first and ten at the most; the full form offers them to pick.
//
//   comment_history::save(text);                 // after a successful publish
//   for (const auto& earlier : comment_history::load()) …

#include <string>
#include <vector>

namespace comment_history {

inline constexpr std::size_t kKept = 10;

// The signed-in user's comments, newest first; none without a user.
std::vector<std::string> load();
// Puts `text` first, dropping the oldest of a full history; the same text may come twice.
void save(const std::string& text);

}  // namespace comment_history
