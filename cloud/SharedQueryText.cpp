/*
 * Maps the numeric share type and list order to the words the service's queries use, falling back
 * to the spellings the header names.
 */
#include "cloud/SharedQueryText.h"

namespace SharedQueryText {

QString shareTypeText(int shareType)
{
    switch (shareType) {
    case 1: return QStringLiteral("config");
    case 2: return QStringLiteral("macro");
    case 3: return QStringLiteral("oled");
    default: return QStringLiteral("unkonw");
    }
}

QString orderText(int order)
{
    switch (order) {
    case 0: return QStringLiteral("new");
    case 1: return QStringLiteral("hot");
    default: return QStringLiteral("unknow");
    }
}

} // namespace SharedQueryText
