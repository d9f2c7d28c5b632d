#pragma once

#include <QString>

class QAbstractButton;

namespace Restarter {

// Shows text on button, elided at the right when it would take 80 % or more of the button's
// width times widthFactor; the full text goes to the tool tip.
void setButtonText(QAbstractButton *button, const QString &text, double widthFactor);

} // namespace Restarter
