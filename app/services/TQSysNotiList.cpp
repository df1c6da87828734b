#include "app/services/TQSysNotiList.h"

QV_REGISTER_CLASS(TQSysNotiList)
