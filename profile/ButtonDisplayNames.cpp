/*
 * Turns button numbers, function ids and modifier bits into the texts the pages show. Each lookup
 * scans a constant table for its key. Where the row says so, the stored Chinese source text goes
 * through the Qt translator at call time; the DPI and CPI texts are built from Latin-1 as they
 * stand. Unknown keys give an empty string, not a placeholder.
 */
#include "profile/ButtonDisplayNames.h"

#include "profile/KeyEnums.h"
#include "profile/MouseType.h"

#include <QCoreApplication>
#include <QDebug>

namespace {

// Translates at run time in the "QObject" context, the same context the QT_TRANSLATE_NOOP marks
// below use, so the extracted strings find their translations.
QString trText(const char *text)
{
    return QCoreApplication::translate("QObject", text);
}

// One physical button, with its name on the Falcon family, its name on other types, and whether
// both names go through translation.
struct ButtonNameRow
{
    int button;
    const char *falconFamily;
    const char *otherTypes;
    bool translated;
};

// Buttons 10 and 12 of the other types depend on the model; see getMouseButtonName.
constexpr ButtonNameRow buttonNameTable[] = {
    {LeftKey, QT_TRANSLATE_NOOP("QObject", "左键"), QT_TRANSLATE_NOOP("QObject", "左键"), true},
    {MidKey, QT_TRANSLATE_NOOP("QObject", "中键"), QT_TRANSLATE_NOOP("QObject", "中键"), true},
    {RightKey, QT_TRANSLATE_NOOP("QObject", "右键"), QT_TRANSLATE_NOOP("QObject", "右键"), true},
    {ForwardKeyL, QT_TRANSLATE_NOOP("QObject", "自定义键1"), QT_TRANSLATE_NOOP("QObject", "前进"), true},
    {BackKeyL, QT_TRANSLATE_NOOP("QObject", "自定义键2"), QT_TRANSLATE_NOOP("QObject", "后退"), true},
    {ForwardKeyR, QT_TRANSLATE_NOOP("QObject", "自定义键3"), QT_TRANSLATE_NOOP("QObject", "自定义键1"), true},
    {BackKeyR, QT_TRANSLATE_NOOP("QObject", "自定义键4"), QT_TRANSLATE_NOOP("QObject", "自定义键2"), true},
    {WheelForward, QT_TRANSLATE_NOOP("QObject", "滚轮前滚"), QT_TRANSLATE_NOOP("QObject", "滚轮前滚"), true},
    {WheelBack, QT_TRANSLATE_NOOP("QObject", "滚轮后滚"), QT_TRANSLATE_NOOP("QObject", "滚轮后滚"), true},
    {DPIAdd, "DPI+", "DPI+", false},
    {DPIReduce, "DPI-", "DPI-", false},
    {Custom2, QT_TRANSLATE_NOOP("QObject", "自定义键2"), QT_TRANSLATE_NOOP("QObject", "自定义键2"), true},
    {Custom1, QT_TRANSLATE_NOOP("QObject", "自定义键1"), QT_TRANSLATE_NOOP("QObject", "自定义键1"), true},
    {Custom3, QT_TRANSLATE_NOOP("QObject", "自定义键3"), QT_TRANSLATE_NOOP("QObject", "自定义键3"), true},
    {DPILoop, "DPI", "DPI", false},
};

// These replace the otherTypes column, and getMouseButtonName applies them only to types outside
// the Falcon family.
constexpr const char *colorIntrigueDPIButtonName = "DPI";
constexpr const char *craneFamilyCustom2Name = QT_TRANSLATE_NOOP("QObject", "自定义键");

struct FunctionNameRow
{
    int id;
    const char *name;
    bool translated;
};

// Ids here are button-function ids, not button numbers. An id missing from the table, such as 41
// to 45, gives an empty name.
constexpr FunctionNameRow functionNameTable[] = {
    {1, QT_TRANSLATE_NOOP("QObject", "鼠标左键"), true},
    {2, QT_TRANSLATE_NOOP("QObject", "鼠标中键"), true},
    {3, QT_TRANSLATE_NOOP("QObject", "鼠标右键"), true},
    {4, QT_TRANSLATE_NOOP("QObject", "前进键"), true},
    {5, QT_TRANSLATE_NOOP("QObject", "后退键"), true},
    {10, "CPI+", false},
    {11, "CPI-", false},
    {14, QT_TRANSLATE_NOOP("QObject", "模式切换键"), true},
    {29, "CPI", false},
    {31, QT_TRANSLATE_NOOP("QObject", "火力键"), true},
    {32, QT_TRANSLATE_NOOP("QObject", "狙击键"), true},
    {33, QT_TRANSLATE_NOOP("QObject", "宏切换"), true},
    {34, QT_TRANSLATE_NOOP("QObject", "关闭窗口"), true},
    {35, QT_TRANSLATE_NOOP("QObject", "锁定电脑"), true},
    {36, QT_TRANSLATE_NOOP("QObject", "运行"), true},
    {37, QT_TRANSLATE_NOOP("QObject", "显示桌面"), true},
    {38, QT_TRANSLATE_NOOP("QObject", "放大屏幕"), true},
    {39, QT_TRANSLATE_NOOP("QObject", "缩小屏幕"), true},
    {40, QT_TRANSLATE_NOOP("QObject", "查找"), true},
    {46, QT_TRANSLATE_NOOP("QObject", "播放器"), true},
    {47, QT_TRANSLATE_NOOP("QObject", "播放暂停"), true},
    {51, QT_TRANSLATE_NOOP("QObject", "音量减小"), true},
    {52, QT_TRANSLATE_NOOP("QObject", "音量加大"), true},
    {53, QT_TRANSLATE_NOOP("QObject", "静音"), true},
};

// Indexed by the modifier bits. Bits 13 (CTRL, ALT and WIN) follow the pattern of the other
// combinations, so that such a key combination does not show as a bare key.
constexpr const char *modifierTextTable[16] = {
    "",
    "CTRL",
    "SHIFT",
    "CTRL + SHIFT",
    "ALT",
    "CTRL + ALT",
    "SHIFT + ALT",
    "CTRL + SHIFT + ALT",
    "WIN",
    "CTRL + WIN",
    "SHIFT + WIN",
    "CTRL + SHIFT + WIN",
    " ALT + WIN",
    "CTRL + ALT + WIN",
    "SHIFT + ALT + WIN",
    "CTRL + SHIFT + ALT + WIN",
};

} // namespace

// The first row matching button decides. The Falcon family takes its own column unchanged. Other
// types take the otherTypes column with two overrides: for example, DPIAdd on a Color Intrigue
// model shows "DPI" instead of "DPI+". An override keeps the row's translated flag, which suits
// both replacement texts: false for the DPI text and true for the Custom2 text.
QString getMouseButtonName(int type, int button)
{
    for (const ButtonNameRow &row : buttonNameTable) {
        if (row.button != button)
            continue;
        const char *name = isFalconFamilyMouse(type) ? row.falconFamily : row.otherTypes;
        bool translated = row.translated;
        if (!isFalconFamilyMouse(type)) {
            if (button == DPIAdd && isColorIntrigueMouse(type))
                name = colorIntrigueDPIButtonName;
            else if (button == Custom2 && isCraneFamilyMouse(type))
                name = craneFamilyCustom2Name;
        }
        return translated ? trText(name) : QString::fromLatin1(name);
    }
    return QString();
}

// The first row with the id wins. Untranslated rows, which are the CPI texts, come back as
// Latin-1.
QString getFunctionName(int functionId)
{
    for (const FunctionNameRow &row : functionNameTable) {
        if (row.id == functionId)
            return row.translated ? trText(row.name) : QString::fromLatin1(row.name);
    }
    return QString();
}

QString getFunctionNameText(int functionId)
{
    return getFunctionName(functionId);
}

QString getDisableKeyText()
{
    return trText(QT_TRANSLATE_NOOP("QObject", "禁用按键"));
}

// Indexes the table only when modifier lies in 1 to 15. For example, 5 (CTRL bit 1 plus ALT bit 4)
// gives "CTRL + ALT". Zero, negatives and values from 16 up keep the empty string.
QString getModifyKeyString(int modifier)
{
    QString text;
    qDebug() << "getModifyKeyString" << text;
    if (modifier > 0 && modifier < 16)
        text = QString::fromLatin1(modifierTextTable[modifier]);
    qDebug() << "getModifyKeyString" << text;
    return text;
}

QString getModifyKeyText(int modifier)
{
    return getModifyKeyString(modifier);
}
