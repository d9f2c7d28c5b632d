#pragma once

#include "device/common/CompareFileAndMouseData.h"

#include <memory>

// Holds the comparison variant of a mouse type: Corvo models compare their one light zone,
// OLED-picture models also the picture number, every other model the whole record.
class MouseFileComparison
{
public:
    explicit MouseFileComparison(MouseType type);

    // See CompareFileAndMouseData::compareMouseAndFile; may change the mouse record.
    bool compareMouseAndFile(MouseCommonStruct *mouse, MouseType type) const;

private:
    std::unique_ptr<CompareFileAndMouseData> m_comparer;
};

// What every model manager's CompareFileAndMouse does: the profile read from the mouse against
// the selected configuration, with the variant of the store's mouse type; when they agree,
// `configureNumber` takes the selected configuration id.
bool compareProfileWithSelectedConfig(MouseCommonStruct *profile, int &configureNumber);
