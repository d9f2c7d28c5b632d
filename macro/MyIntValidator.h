#pragma once

#include <QIntValidator>

// The repeat count field: whatever cannot be accepted becomes "1" when the field is left.
class MyIntValidator : public QIntValidator
{
    Q_OBJECT

public:
    MyIntValidator(int bottom, int top, QObject *parent = nullptr);

    void fixup(QString &input) const override;
};
