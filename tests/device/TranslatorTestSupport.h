/*
 * Turns records and macros into text, one field group per line, so a failed QCOMPARE names the
 * field. It also builds the default record of a model from the same per-type getters the code
 * under test uses. It lists the virtual keys that go both ways through a usage table and
 * hidUsageToVirtualKey, and gives seeded random numbers. Finally it builds the macro items the
 * translators are expected to return.
 */
#pragma once

// Shared by the record translator tests: readable text forms of the records (so a failed
// comparison names the field), random valid pieces, and the keys both key tables agree on.

#include "profile/ConfigVocabulary.h"
#include "profile/KeyCodeTables.h"
#include "profile/MacroCommonStruct.h"
#include "profile/MouseCommonStruct.h"
#include "profile/MouseType.h"
#include "profile/ProfileBuilders.h"

#include <QRandomGenerator>
#include <QStringList>

#include <functional>

inline QString describeButton(const MouseButtonParameter &p)
{
    // The four fields in a fixed order, so a difference in kind, value, modifier or extra shows at
    // its place.
    return QStringLiteral("{%1,%2,%3,%4}").arg(p.kind).arg(p.value).arg(p.modifier).arg(p.extra);
}

inline QString describeZone(const MCLightStruct &z)
{
    return QStringLiteral("{mode %1 bright %2 speed %3 rgb %4 %5 %6}")
        .arg(z.mode).arg(z.brightness).arg(z.speed).arg(z.red).arg(z.green).arg(z.blue);
}

// One line per field group, so QCOMPARE shows where two records part.
inline QString describeRecord(const MouseCommonStruct &r)
{
    QStringList lines;
    lines << QStringLiteral("rate %1").arg(r.reportRate);
    QStringList dpi;
    // All seven levels are listed whatever dpi.number says; a disabled level gets a suffix, e.g.
    // 800 disabled reads "800-off".
    for (int i = 0; i < 7; ++i)
        dpi << QStringLiteral("%1%2").arg(r.dpi.value[i]).arg(r.dpi.enable[i] ? "" : "-off");
    lines << QStringLiteral("dpi gear %1 number %2 [%3]").arg(r.dpi.gear).arg(r.dpi.number).arg(dpi.join(' '));
    lines << QStringLiteral("logo %1").arg(describeZone(r.logoLight));
    lines << QStringLiteral("wheel %1").arg(describeZone(r.wheelLight));
    lines << QStringLiteral("oled mode %1 bright %2 number %3").arg(r.oled.mode).arg(r.oled.brightness).arg(r.oled.number);
    // One line per button, numbered from 1 to ButtonCount.
    for (int b = 0; b < MouseButtonParameterStruct::ButtonCount; ++b)
        lines << QStringLiteral("button %1 %2").arg(b + 1).arg(describeButton(r.buttons.entry[b]));
    lines << QStringLiteral("list point %1 number %2").arg(r.yaQiang.point).arg(r.yaQiang.number);
    lines << QStringLiteral("type %1").arg(r.mouseType);
    return lines.join('\n');
}

inline QString describeMacro(const MacroCommonStruct &m)
{
    QStringList lines;
    lines << QStringLiteral("ignore %1 repeat %2 type %3").arg(m.ignoreDelayTime).arg(m.repeatTimes).arg(m.macroType);
    for (const MacroItem &i : m.items)
        lines << QStringLiteral("vt %1 key %2 state %3 delay %4 xy %5,%6 mouse %7 '%8'")
                     .arg(i.valueType).arg(i.keyValue).arg(i.state).arg(i.timeLapse)
                     .arg(i.coordinateX).arg(i.coordinateY).arg(i.mouseValue).arg(i.text);
    return lines.join('\n');
}

// The record a model starts with: its default levels, light and buttons.
inline MouseCommonStruct defaultRecord(int type)
{
    MouseCommonStruct r;
    r.reportRate = Hz1000;
    r.dpi.number = std::uint8_t(getMaxDPIGearByMouseType(type));
    r.dpi.gear = std::uint8_t(getDefaultDPIGearByMouseType(type));
    // All seven levels take the model's default, even those above the count in dpi.number.
    for (int level = 0; level < 7; ++level)
        r.dpi.value[level] = std::int16_t(getDefaultDPIValueByMouseType(type, level));
    r.logoLight = getDefaultLightParameter(type);
    // Logo and wheel start with the same default light.
    r.wheelLight = getDefaultLightParameter(type);
    r.oled.mode = ShowDPIValue;
    // Buttons are numbered from 1 for makeDefaultMouseKeyParameter and stored from index 0, so
    // button 14 lands in entry[13].
    for (int button = 1; button <= 14; ++button)
        r.buttons.entry[button - 1] = makeDefaultMouseKeyParameter(button, type);
    r.mouseType = std::uint8_t(type);
    return r;
}

// Virtual keys that a device usage table and the reverse table carry both ways.
inline QList<int> keysThatRoundTrip(const std::function<int(int)> &toUsage)
{
    QList<int> keys;
    for (const KeyNameEntry &entry : keyNameTable) {
        // A usage of 0 leaves the key out, and so does one that maps back to another key; a key
        // listed twice in keyNameTable is kept once.
        const int usage = toUsage(entry.virtualKey);
        if (usage != 0 && hidUsageToVirtualKey(usage) == entry.virtualKey && !keys.contains(entry.virtualKey))
            keys << entry.virtualKey;
    }
    return keys;
}

struct Dice
{
    // Seeded, so a failing random case comes back with the same seed.
    QRandomGenerator rng;
    explicit Dice(quint32 seed) : rng(seed) {}
    int below(int n) { return int(rng.bounded(quint32(n))); }
    // Both ends are included: between(1, 3) is 1 plus below(3), so 1, 2 or 3.
    int between(int lo, int hi) { return lo + below(hi - lo + 1); }
    // chance(30) is true for the 30 of the 100 values from below(100) that are under 30.
    bool chance(int percent) { return below(100) < percent; }
    // The list must not be empty, since below(size) picks an index in [0, size).
    template <class T> T pick(const QList<T> &list) { return list.at(below(list.size())); }
    QByteArray bytes(int n)
    {
        QByteArray out(n, '\0');
        for (char &c : out)
            c = char(below(256));
        return out;
    }
};

// A key event as the translators give it back.
inline MacroItem keyEvent(int virtualKey, int state, int delay)
{
    MacroItem item;
    item.valueType = 3;
    item.keyValue = virtualKey;
    item.state = state;
    item.timeLapse = delay;
    // The text is the key's name, as the translators fill it, so comparing whole items also checks
    // the name.
    item.text = VKCodeTransToString(virtualKey);
    return item;
}

inline MacroItem cursorEvent(int x, int y, int delay)
{
    MacroItem item;
    // Only the position and delay are set; the key fields and text keep their defaults.
    item.valueType = 6;
    item.coordinateX = x;
    item.coordinateY = y;
    item.timeLapse = delay;
    return item;
}
