#pragma once

// The MouseType of the device being handled. Only the device controller writes it (0 at the
// start of every open request, the model's type once its objects exist); everyone else reads.
extern int currentMouseType;
