/*
 * Builds the program's bold font and underlined link font, both in one family.
 */
#include "style/BoldFont.h"

QFont getBoldFont()
{
    QFont font(QStringLiteral("Source Han Sans CN"));
    font.setWeight(75);
    return font;
}

QFont getUnderlineFont()
{
    QFont font(QStringLiteral("Source Han Sans CN"));
    font.setUnderline(true);
    return font;
}
