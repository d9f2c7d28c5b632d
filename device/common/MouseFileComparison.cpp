#include "device/common/MouseFileComparison.h"

namespace {

std::unique_ptr<CompareFileAndMouseData> comparerFor(MouseType type)
{
    if (isCorvoMouse(type))
        return std::make_unique<CompareFileAndMouseData_ReadOnlyOnePartOfLogoMode>();
    if (isOLEDPictureMouse(type))
        return std::make_unique<CompareFileAndMouseData_ContainsPictureNumber>();
    return std::make_unique<CompareFileAndMouseData>();
}

} // namespace

MouseFileComparison::MouseFileComparison(MouseType type) : m_comparer(comparerFor(type)) {}

bool MouseFileComparison::compareMouseAndFile(MouseCommonStruct *mouse, MouseType type) const
{
    return m_comparer->compareMouseAndFile(mouse, type);
}
