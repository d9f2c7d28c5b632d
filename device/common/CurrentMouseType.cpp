/*
 * Holds the handled device's MouseType as an atomic int, starting at 0.
 */
#include "device/common/CurrentMouseType.h"

std::atomic<int> currentMouseType{0};
