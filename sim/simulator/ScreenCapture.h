#pragma once
// The screen as a person sees it, kept for later: a PNG at the given scale, and beside it (the
// same name ending in .txt) the tree of every visible window, front first, with frames and texts.

#include <filesystem>
#include <string>

namespace sim {

// Makes the folder when missing. Answers why it could not write, or an empty text.
std::string captureScreen(const std::filesystem::path& png, double scale);

}  // namespace sim
