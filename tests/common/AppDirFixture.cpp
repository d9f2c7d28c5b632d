#include "AppDirFixture.h"
