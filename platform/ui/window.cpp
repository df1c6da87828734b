#include "platform/ui/window.h"

namespace ui {

QV_REGISTER_CLASS(Window)

}  // namespace ui
