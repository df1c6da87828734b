#pragma once
// The gallery of the application's views: pictures of each view in its typical states, written
// for people to look at, not compared by tests. A picture goes to
// <build>/gallery/<section>/<Class>-<state>.png at scale 2. Every picture must show each label's
// and button title's text whole (see gallery_texts.h): the running test fails naming the texts
// that are not, and what a screen cuts on purpose is listed in <section>/cut-on-purpose.txt.
//
//   qvtest::Gallery gallery("uikit");
//   gallery.add("TQTopBar", "back", topBar);          // the view on a white page of its size
//   gallery.addScreen("AMToastView", "loading");      // the whole screen, overlays included

#include <memory>
#include <string>
#include <vector>

namespace ui {
class View;
}

namespace qvtest {

class Gallery {
 public:
  static constexpr double kScale = 2;

  explicit Gallery(std::string section);

  // The folder the pictures of this section go to (made when first written).
  std::string folder() const;
  // Lays the view out and writes it over a white page; answers the file written. A picture that
  // cannot be made or written fails the running test and answers an empty path.
  std::string add(const std::string& className, const std::string& state, ui::View& view) const;
  // Writes everything on the screen (windows, overlays, the status bar), failing the same way.
  std::string addScreen(const std::string& className, const std::string& state) const;

 private:
  std::string pathFor(const std::string& className, const std::string& state) const;
  void checkTexts(const std::string& className, const std::string& state,
                  const std::vector<const ui::View*>& roots) const;
  std::string section_;
};

}  // namespace qvtest
