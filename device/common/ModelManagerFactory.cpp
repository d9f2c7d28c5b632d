#include "device/common/ModelManagerFactory.h"

#include "profile/DebugLog.h"

ModelFamily modelManagerFamily(int type)
{
    if (type < MouseType_Plover || type > MouseType_Kestrel)
        return ModelFamily::None;
    switch (type) {
    case MouseType_Plover:
    case MouseType_Wren:
    case MouseType_Robin:
    case MouseType_Lark:
    case MouseType_Finch:
        return ModelFamily::Corvo;
    case MouseType_Falcon:
    case MouseType_Kestrel:
        return ModelFamily::Falcon;
    case MouseType_Ibis:
    case MouseType_Petrel:
    case MouseType_Gannet:
        return ModelFamily::Ibis;
    case MouseType_Merlin:
        return ModelFamily::Merlin;
    default:
        return ModelFamily::Varen;
    }
}

std::unique_ptr<USBDriverManger> createModelManager(MouseType type)
{
    // Each family's manager plugs in here as it is built; until then the type has no manager.
    switch (modelManagerFamily(type)) {
    case ModelFamily::Corvo:
    case ModelFamily::Varen:
    case ModelFamily::Falcon:
    case ModelFamily::Ibis:
    case ModelFamily::Merlin:
        debugLog(QStringLiteral("createModelManager: no manager yet for type %1").arg(int(type)));
        return nullptr;
    case ModelFamily::None:
        break;
    }
    return nullptr;
}
