#pragma once

// Installs at start-up what the lower layers reach through seams: the sharing center's
// (the stores' requests and dialogs, the toast tips) and the analytics client as the sink of
// the usage events of the device layer. Call it once the application object exists.
void installApplicationSeams();
