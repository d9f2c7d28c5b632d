/*
 * Picks a new translator by the mouse type's model family. Types outside Falcon, Ibis and Merlin
 * get null, so callers must check the result.
 */
#include "device/tovik/TovikTranslatorFactory.h"

#include "device/common/ModelManagerFactory.h"

std::unique_ptr<TranslateStructTovik> createTovikTranslator(MouseType type)
{
    switch (modelManagerFamily(type)) {
    case ModelFamily::Falcon:
        return std::make_unique<TranslateStructTovik_Falcon>();
    case ModelFamily::Ibis:
        return std::make_unique<TranslateStructTovik_Ibis>();
    case ModelFamily::Merlin:
        return std::make_unique<TranslateStructTovik_Merlin>();
    default:
        return nullptr;
    }
}
