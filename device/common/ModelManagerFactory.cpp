/*
 * Maps a mouse type to its manager family through the model table, then builds a manager of that
 * family; a type with no table row gives no family and a null manager.
 */
#include "device/common/ModelManagerFactory.h"

#include "device/corvo/UsbDriverManger_Plover.h"
#include "device/tovik/UsbDriverMangerFalcon.h"
#include "device/varen/UsbDriverManger_Osprey.h"
#include "platform/hid/MouseModelTable.h"
#include "profile/DebugLog.h"

ModelFamily modelManagerFamily(int type)
{
    const MouseModelTable::Row *row = MouseModelTable::byType(type);
    if (!row)
        return ModelFamily::None;
    // Corvo and Varen rows decide by family alone; a Tovik row falls through to its line.
    switch (row->family) {
    case MouseModelTable::Family::Corvo:
        return ModelFamily::Corvo;
    case MouseModelTable::Family::Varen:
        return ModelFamily::Varen;
    case MouseModelTable::Family::Tovik:
        break;
    }
    switch (row->line) {
    case MouseModelTable::TovikLine::Falcon:
        return ModelFamily::Falcon;
    case MouseModelTable::TovikLine::Ibis:
        return ModelFamily::Ibis;
    case MouseModelTable::TovikLine::Merlin:
        return ModelFamily::Merlin;
    // A Tovik row without a line gets no family, and createModelManager returns null for it.
    case MouseModelTable::TovikLine::None:
        break;
    }
    return ModelFamily::None;
}

std::unique_ptr<USBDriverManger> createModelManager(MouseType type)
{
    switch (modelManagerFamily(type)) {
    case ModelFamily::Falcon:
        return std::make_unique<UsbDriverMangerFalcon>();
    case ModelFamily::Ibis:
        return std::make_unique<UsbDriverMangerIbis>();
    case ModelFamily::Merlin:
        return std::make_unique<UsbDriverMangerMerlin>();
    case ModelFamily::Varen:
        return std::make_unique<UsbDriverManger_Osprey>();
    case ModelFamily::Corvo:
        return std::make_unique<UsbDriverManger_Plover>();
    case ModelFamily::None:
        break;
    }
    // Reached only for ModelFamily::None.
    return nullptr;
}
