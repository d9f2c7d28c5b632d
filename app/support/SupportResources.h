#pragma once

// Registers the pictures of the support page and the firmware update dialog (resources/support.qrc,
// the product logo of the pages and the tile pictures of the style helpers).
void initSupportResources();
