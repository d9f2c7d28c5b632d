/*
 * Chooses a comparison variant from the mouse type once, at construction, and forwards every
 * comparison to it.
 */
#include "device/common/MouseFileComparison.h"

#include "device/common/CurrentMouseType.h"
#include "profile/stores/MouseConfigControl.h"

namespace {

std::unique_ptr<CompareFileAndMouseData> comparerFor(MouseType type)
{
    // Corvo is tested first, so a type that is both Corvo and OLED-picture gets the Corvo variant.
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

bool compareProfileWithSelectedConfig(MouseCommonStruct *profile, int &configureNumber)
{
    MouseConfigControl *store = MouseConfigControl::instance();
    const MouseFileComparison comparison(store->getMouseType());
    // The variant follows the store's mouse type, while the comparison receives currentMouseType;
    // the two are read separately.
    const bool equal = comparison.compareMouseAndFile(profile, MouseType(currentMouseType.load()));
    if (equal)
        configureNumber = store->getSelectConfigIdFromIni();
    return equal;
}
