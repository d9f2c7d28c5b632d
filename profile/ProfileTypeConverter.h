#pragma once

#include "profile/MouseCommonStruct.h"
#include "profile/MouseType.h"

// Rewrites a profile record made for one mouse type so that it holds only what another type
// can do. Stateless; create one on the stack. The record's mouseType, report rate, current DPI
// level and light colours are left alone: the caller stores the result under the new type.
class ProfileTypeConverter
{
public:
    void convertToMouseType(MouseCommonStruct &record, MouseType target) const;

    void convertKeys(MouseCommonStruct &record, MouseType target) const;
    void convertLightParameter(MouseCommonStruct &record, MouseType target) const;
    void convertDPINumber(MouseCommonStruct &record, MouseType target) const;

private:
    void convertOLED(MouseCommonStruct &record, MouseType target) const;
    void convertListMacro(MouseCommonStruct &record) const;
    void convertLightMode(MouseCommonStruct &record, MouseType target) const;
    void convertDPIValues(MouseCommonStruct &record, MouseType target) const;
    void moveLastTwoDPILevels(MouseCommonStruct &record, MouseType target) const;
};
