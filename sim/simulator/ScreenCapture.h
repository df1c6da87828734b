#pragma once
// The screen as a person sees it, kept for later: a PNG at the given scale, and beside it (the
// same name ending in .txt) the tree of every visible window, front first, with frames and texts.

#include <filesystem>
#include <memory>
#include <string>

namespace ui {
class Image;
}

namespace sim {

// Makes the folder when missing. Answers why it could not write, or an empty text. `shown`: the
// picture a window put on the display, saved as it stands; without one the screen is drawn afresh.
std::string captureScreen(const std::filesystem::path& png, double scale,
                          std::shared_ptr<ui::Image> shown = nullptr);

}  // namespace sim
