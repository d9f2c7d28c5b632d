/*
 * Builds the text and state the settings page shows for each mouse button.
 * getMouseButtonDisplayStringList reads the button assignments of the configuration once and
 * passes each of buttons 1 to 14 to getSingleKeyStateAndString. That function picks one case,
 * fetches its text and hands both to decided, which logs the case name before returning the pair.
 * Macro texts come from further reads of the configuration file.
 */
#include "profile/JsonHandle.h"

#include "profile/BasicFunctions.h"
#include "profile/ButtonDisplayNames.h"
#include "profile/DebugLog.h"
#include "profile/KeyCodeTables.h"
#include "profile/ProfileBuilders.h"

#include <QDebug>

namespace {
const QString traceName = QStringLiteral("JsonHandle::getSingleKeyStateAndString");

// Logs the case under the one trace name and returns the pair, so every branch below leaves the
// same trace.
MouseKeyStateAndString decided(MouseKeyStringState state, const QString &text,
                               const QString &decision)
{
    debugLogFunctionValue(traceName, decision);
    qDebug() << "getSingleKeyStateAndString" << text;
    return {state, text};
}

// Gives the modifier text, then " +" only when there is both a modifier and a key text, then a
// space and the key text.
QString keyCombinationText(int modifier, int virtualKey)
{
    QString modifierText = getModifyKeyText(modifier);
    const QString keyText = VKCodeTransToString(virtualKey);
    if (!keyText.isEmpty() && modifier != 0)
        modifierText += QStringLiteral(" +");
    return modifierText + QLatin1Char(' ') + keyText;
}
} // namespace

MouseKeyStateAndString JsonHandle::getSingleKeyStateAndString(
        int button, int type, int id, const MouseButtonParameter &assignment)
{
    // Checked before the kind, so a button holding its own default shows its button name whatever
    // kind that default is.
    if (assignment == makeDefaultMouseKeyParameter(button, type))
        return decided(KeyStringState_Default, getMouseButtonName(type, button),
                       QStringLiteral("default"));

    switch (assignment.kind) {
    case MouseKey:
    case MediaKey:
        return decided(KeyStringState_Function, getFunctionNameText(assignment.value),
                       QStringLiteral("function"));
    case ButtonKey: {
        const int function = getBasicFunctionByShortcut(assignment.modifier, assignment.value);
        // -1 means no basic function uses this shortcut, so the key combination is shown instead.
        if (function != -1)
            return decided(KeyStringState_Function, getFunctionNameText(function),
                           QStringLiteral("shortcut"));
        return decided(KeyStringState_Key,
                       keyCombinationText(assignment.modifier, assignment.value),
                       QStringLiteral("key"));
    }
    case NormalMacroKey:
        return decided(KeyStringState_Macro, getButtonMacroName(button, type, id),
                       QStringLiteral("macro"));
    case ListMacroKey:
        return decided(KeyStringState_ListMacro, getListMacroNames(type, id),
                       QStringLiteral("list macro"));
    default:
        // Kinds outside the known ones count as a disabled button.
        return decided(KeyStringState_Disabled, getDisableKeyText(),
                       QStringLiteral("forbidden"));
    }
}

QList<MouseKeyStateAndString> JsonHandle::getMouseButtonDisplayStringList(int type, int id)
{
    const MouseButtonParameterStruct buttons = getMouseButtonParameterStruct(
            getMouseDataV3Object(type, id).value(QStringLiteral("MouseButton")).toObject());
    QList<MouseKeyStateAndString> list;
    for (int button = 1; button <= MouseButtonParameterStruct::ButtonCount; ++button)
        list.append(getSingleKeyStateAndString(button, type, id, buttons.entry[button - 1]));
    return list;
}
