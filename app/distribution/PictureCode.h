#pragma once
// Loading the picture of an outside site's verification code: an address with a query goes
// through the image request without its braces, any other is fetched whole off the main thread.
// The site's cookies stay in the shared store for the login that sends the code.

#include <functional>
#include <memory>
#include <string>

namespace ui {
class Image;
}

namespace picture_code {

// `done` runs on the main loop with the picture (null when none came) and whether the address had
// a query. The caller's block holds its owner weakly.
void load(const std::string& address,
          std::function<void(std::shared_ptr<ui::Image> image, bool withQuery)> done);

}  // namespace picture_code
