/*
 * Formats an index path section first: row 5 of section 2 gives "{2, 5}".
 */
#include "platform/ui/index_path.h"

namespace ui {

std::string toString(const IndexPath& indexPath) {
  return "{" + std::to_string(indexPath.section) + ", " + std::to_string(indexPath.row) + "}";
}

}  // namespace ui
