#pragma once

#include <QString>

class QLabel;

// Message shown for a result code of the cloud service; unknown codes read "系统繁忙".
QString getErrorCodeText(int code);

// The account pages show a service result this way.
void setLabelErrorCodeText(QLabel *label, int code);
