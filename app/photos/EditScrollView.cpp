/*
 * Registers the pager's class; its members are all inline in the header.
 */
#include "app/photos/EditScrollView.h"

QV_REGISTER_CLASS(EditScrollView)
