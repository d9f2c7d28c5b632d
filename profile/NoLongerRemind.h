#pragma once

// The user's wish not to be told about newer software again: "NotRemind" = 1 in
// "NoLongerRemind.ini" of the application directory. Read afresh on every call.
bool isNoLongerRemind();
// Sets "NotRemind" to 1; nothing ever clears it. A failed write is only logged.
void setNoLongerRemind();
