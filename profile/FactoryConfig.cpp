/*
 * Builds each model's default record and writes it as the factory configuration for every model
 * that has none yet.
 */
#include "profile/FactoryConfig.h"

#include "platform/hid/MouseModelTable.h"
#include "profile/DebugLog.h"
#include "profile/JsonHandle.h"
#include "profile/MouseType.h"
#include "profile/PathHelpers.h"
#include "profile/ProfileBuilders.h"

#include <QFileInfo>

MouseCommonStruct makeFactoryProfile(int type)
{
    MouseCommonStruct record;
    record.mouseType = std::uint8_t(type);
    record.reportRate = Hz1000;
    record.dpi.gear = 1;
    record.dpi.number = std::uint8_t(getMaxDPIGearByMouseType(type));
    // Stops at the model's level count or at seven, whichever is lower.
    for (int level = 0; level < record.dpi.number && level < 7; ++level)
        record.dpi.value[level] = std::int16_t(getDefaultDPIValueByMouseType(type, level));
    record.logoLight = getDefaultLightParameter(type);
    // A mouse with the logo zone alone reports its wheel zone as zeros; a default there would
    // never match the mouse again once this configuration is loaded into it.
    record.wheelLight = isLogoLightOnlyMouse(type) ? makeLightZoneParameter(0, 0, 0, 0, 0, 0)
                                                   : getDefaultLightParameter(type);
    // Buttons are numbered from 1, so button n fills entry n - 1.
    for (int button = 1; button <= MouseButtonParameterStruct::ButtonCount; ++button)
        record.buttons.entry[button - 1] = makeDefaultMouseKeyParameter(button, type);
    return record;
}

bool installMissingFactoryConfigs()
{
    bool allWritten = true;
    for (const MouseModelTable::Row &row : MouseModelTable::Rows) {
        const QFileInfo factory(getMouseFolderPath(row.type, QStringLiteral("OriginalFile"))
                                + QStringLiteral("/Config0.json"));
        // A symbolic link, even a broken one, counts as present, so nothing is written through or
        // over it.
        if (factory.exists() || factory.isSymLink())
            continue;
        if (!JsonHandle::setMouseCommonStruct(makeFactoryProfile(row.type), row.type, 0)) {
            debugLog(QStringLiteral("factory configuration could not be written ") + factory.filePath());
            // One failure does not stop the loop. The remaining models are still tried, and the
            // result only reports that at least one write failed.
            allWritten = false;
        }
    }
    return allWritten;
}
