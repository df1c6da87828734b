#pragma once
// Screenshots: a view or a window as a person would see it, as a PNG file.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace ui {

class View;

// The PNG of the view's snapshot at `scale`, after the view's pending layout has been done (as the
// screen would show it); nullopt for a view without area.
std::optional<std::vector<std::uint8_t>> screenshotPng(View& view, double scale);

// Writes the view's PNG to `path` (a temporary file renamed into place, so a reader never sees half
// a file); false when there is nothing to write or the file cannot be written.
bool writeScreenshot(View& view, const std::string& path, double scale);

// The whole screen (every visible window and the status bar) as a PNG file, after pending layout;
// written as writeScreenshot writes.
bool writeScreenScreenshot(const std::string& path, double scale = 0);

}  // namespace ui
