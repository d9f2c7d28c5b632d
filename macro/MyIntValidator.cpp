/*
 * An integer range validator whose fixup replaces any rejected input with "1".
 */
#include "macro/MyIntValidator.h"

MyIntValidator::MyIntValidator(int bottom, int top, QObject *parent)
    : QIntValidator(bottom, top, parent)
{
}

void MyIntValidator::fixup(QString &input) const
{
    input = QStringLiteral("1");
}
