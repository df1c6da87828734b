// The located area. The located city itself is kept by the catalogue's location service, which
// is not part of the application yet: until it is, the device has never been located.

#include "app/core/session/TQAreaModel.h"

std::shared_ptr<TQAreaModel> TQAreaModel::currentLocationArea() { return nullptr; }
