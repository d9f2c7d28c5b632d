#include "device/common/CurrentMouseType.h"

int currentMouseType = 0;
