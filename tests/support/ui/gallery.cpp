/*
 * Draws views into PNG files and fails the running test when a text in them is not whole or the
 * file cannot be written. Adding a view or the whole screen takes the same path: the texts are
 * checked, then the pixels are drawn, and both end in one write step. Text failures do not stop
 * that path, so the picture is still written for looking at. What is cut on purpose gathers in a
 * map shared by the whole process, so separate Gallery objects for one section fill the same list.
 */
#include "tests/support/ui/gallery.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <set>

#include "platform/base/files.h"
#include "platform/ui/graphics_context.h"
#include "platform/ui/image.h"
#include "platform/ui/renderer.h"
#include "platform/ui/view.h"
#include "platform/ui/window.h"
#include "tests/support/ui/gallery_texts.h"

namespace qvtest {
namespace {

std::string write(const std::string& path, const std::shared_ptr<ui::Image>& image) {
  // A null image and an image without PNG data both end up as no data here, and so as the one
  // failure below.
  auto png = image ? image->pngData() : std::nullopt;
  std::error_code ignored;
  std::filesystem::create_directories(std::filesystem::path(path).parent_path(), ignored);
  if (png && base::files::writeAtomically(path, *png)) return path;
  ADD_FAILURE() << "the gallery picture " << path << " was not written";
  return {};
}

// What this run's pictures cut on purpose, by section and picture, written beside the pictures
// for people to look over.
void noteCutOnPurpose(const std::string& folder, const std::string& picture,
                      const std::vector<std::string>& texts) {
  static std::map<std::string, std::map<std::string, std::vector<std::string>>> noted;
  auto& section = noted[folder];
  // A picture without cuts gets no entry, but one that had cuts earlier in this run is overwritten
  // with nothing, so its old lines leave the list.
  if (texts.empty() && !section.contains(picture)) return;
  section[picture] = texts;
  std::string list;
  // The list is rebuilt from the map on each call, which keeps it sorted by picture name and free
  // of lines from earlier runs.
  for (const auto& [name, cut] : section) {
    for (const auto& text : cut) list += name + ": " + text + "\n";
  }
  std::error_code ignored;
  std::filesystem::create_directories(folder, ignored);
  base::files::writeAtomically((std::filesystem::path(folder) / "cut-on-purpose.txt").string(),
                               list);
}

}  // namespace

Gallery::Gallery(std::string section) : section_(std::move(section)) {}

std::string Gallery::folder() const {
  return (std::filesystem::path(QV_GALLERY_ROOT) / section_).string();
}

std::string Gallery::pathFor(const std::string& className, const std::string& state) const {
  return (std::filesystem::path(folder()) / (className + "-" + state + ".png")).string();
}

void Gallery::checkTexts(const std::string& className, const std::string& state,
                         const std::vector<const ui::View*>& roots) const {
  // The qualification is needed: inside the class the member of the same name hides the free
  // function.
  const auto found = qvtest::checkTexts(roots);
  const std::string picture = className + "-" + state;
  for (const auto& text : found.notShownWhole) {
    ADD_FAILURE() << "the gallery picture " << section_ << "/" << picture
                  << " does not show a text whole: " << text;
  }
  noteCutOnPurpose(folder(), picture, found.cutOnPurpose);
}

std::string Gallery::add(const std::string& className, const std::string& state,
                         ui::View& view) const {
  // Layout comes first because both the text check and the picture's size read its result.
  view.layoutIfNeeded();
  checkTexts(className, state, {&view});
  const ui::Size size = view.bounds().size;
  // A view of 375 × 0 has nothing to draw; the null image turns it into a reported failure.
  // Written as a negation, the test also catches sizes that are not numbers.
  if (!(size.width > 0 && size.height > 0)) return write(pathFor(className, state), nullptr);
  // On white, as the views stand on a screen, so translucent parts read as they would.
  ui::GraphicsContext context(size, true, kScale);
  context.setFillColor(ui::Color::white());
  context.fillRect({{0, 0}, size});
  // Bounds need not start at zero. With an origin of (0, 120), drawing moves up by 120 so that
  // what lies at y = 120 meets the top edge. The white page is filled before this shift, so it
  // still covers the whole picture.
  context.translate(-view.bounds().origin.x, -view.bounds().origin.y);
  ui::renderView(view, context);
  return write(pathFor(className, state), context.takeImage());
}

std::string Gallery::addScreen(const std::string& className, const std::string& state) const {
  std::vector<const ui::View*> windows;
  // Unlike add, this method asks for no layout itself, so the texts are checked as the windows
  // stand.
  for (const auto& window : ui::Window::windows()) windows.push_back(window.get());
  checkTexts(className, state, windows);
  return write(pathFor(className, state), ui::snapshotScreen(kScale));
}

}  // namespace qvtest
