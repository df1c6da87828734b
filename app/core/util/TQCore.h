#pragma once
// The application's name for the shared library's utilities; it adds nothing to KZCore.

#include "app/core/util/KZCore.h"

class TQCore : public KZCore {};
