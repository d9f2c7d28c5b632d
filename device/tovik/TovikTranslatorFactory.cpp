#include "device/tovik/TovikTranslatorFactory.h"

std::unique_ptr<TranslateStructTovik> createTovikTranslator(MouseType type)
{
    switch (type) {
    case MouseType_Falcon:
    case MouseType_Kestrel:
        return std::make_unique<TranslateStructTovik_Falcon>();
    case MouseType_Ibis:
    case MouseType_Petrel:
    case MouseType_Gannet:
        return std::make_unique<TranslateStructTovik_Ibis>();
    case MouseType_Merlin:
        return std::make_unique<TranslateStructTovik_Merlin>();
    default:
        return nullptr;
    }
}
