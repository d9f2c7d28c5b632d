#pragma once

#include <QMetaType>
#include <QString>

// Icon of a toast: 1 failure, 2 notice, anything else (0 in use) success. The fixed
// underlying type makes every int a valid value, so "anything else" is well defined.
enum GSMDialogTipsType : int {
    GSMDialogTipsSuccess = 0,
    GSMDialogTipsFail = 1,
    GSMDialogTipsNotice = 2,
};

// One notice waiting for the box.
struct TipsModel {
    QString msg;
    GSMDialogTipsType type = GSMDialogTipsSuccess;
    int msec = 0;
};

Q_DECLARE_METATYPE(GSMDialogTipsType)
Q_DECLARE_METATYPE(TipsModel)
