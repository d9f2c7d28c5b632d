// A lower folder reaching into a higher one: the layering check must refuse it.
#include "app/Window.h"
