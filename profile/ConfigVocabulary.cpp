/*
 * Converts configuration codes to the words stored in files and back. It also maps codes between
 * device firmware, page rows and old file layouts. Each conversion is a linear scan of a constant
 * table by a small template. A miss returns the caller's fallback, so every function answers for
 * any input. Word-to-code lookups compare exact Latin-1 text, and the first matching entry wins.
 */
#include "profile/ConfigVocabulary.h"

#include <iterator>

namespace {

struct CodeText
{
    int code;
    const char *text;
};

constexpr CodeText mouseKeyTypeTexts[] = {
    {MouseKey, "MouseKey"},
    {ButtonKey, "ButtonKey"},
    {MediaKey, "MediaKey"},
    {NormalMacroKey, "NormalMacroKey"},
    {ListMacroKey, "ListMacroKey"},
    {ForbiddenKey, "ForbiddenKey"},
};

constexpr CodeText keyEnumTexts[] = {
    {DisableKey, "DisableKey"},
    {LeftKey, "LeftKey"},
    {MidKey, "MidKey"},
    {RightKey, "RightKey"},
    {ForwardKeyL, "ForwardKeyL"},
    {BackKeyL, "BackKeyL"},
    {ForwardKeyR, "ForwardKeyR"},
    {BackKeyR, "BackKeyR"},
    {WheelForward, "WheelForward"},
    {WheelBack, "WheelBack"},
    {DPIAdd, "DPIAdd"},
    {DPIReduce, "DPIReduce"},
    {Custom2, "Custom2"},
    {Custom1, "Custom1"},
    {Custom3, "Custom3"},
    {DPILoop, "DPILoop"},
    {PullDownMacro1, "PullDownMacro1"},
    {PullDownMacro2, "PullDownMacro2"},
    {PullDownMacro3, "PullDownMacro3"},
    {PullDownMacro4, "PullDownMacro4"},
    {FireKey, "FireKey"},
    {DpiInstant, "DpiInstant"},
    {SwitchMacroKey, "SwitchMacroKey"},
};

constexpr CodeText lightModeTexts[] = {
    {CloseLight, "CloseLight"},
    {ContinueLight, "ContinueLight"},
    {BreathMode, "BreathMode"},
    {AmpBreath, "AmpBreath"},
    {LightCircle, "LightCircle"},
    {ColorIntrigue, "ColorIntrigue"},
};

constexpr CodeText mediaKeyTexts[] = {
    {MediaPlayer, "MediaPlayer"},
    {VolumeDown, "VolumeDown"},
    {VolumeUp, "VolumeUp"},
    {Mute, "Mute"},
    // Play/pause had no word and was saved as the fallback, which read back as the player.
    {PlayPause, "PlayPause"},
};

constexpr CodeText oledModeTexts[] = {
    {CloseOLEDScreen, "CloseOLEDScreen"},
    {ShowDPIValue, "ShowDPIValue"},
    {ShowUserAPM, "ShowUserAPM"},
    {ShowUserPicture, "ShowUserPicture"},
};

constexpr CodeText reportRateTexts[] = {
    {Hz125, "Hz125"},
    {Hz250, "Hz250"},
    {Hz500, "Hz500"},
    {Hz1000, "Hz1000"},
};

// Returns the word for code, or fallback when no entry has that code. The word is built from
// Latin-1 on each call.
template <std::size_t N>
QString textOf(const CodeText (&table)[N], int code, const char *fallback)
{
    for (const CodeText &entry : table) {
        if (entry.code == code)
            return QString::fromLatin1(entry.text);
    }
    return QString::fromLatin1(fallback);
}

// Returns the code for text. An unknown word, an empty string or a word in a different case all
// give fallback.
template <std::size_t N>
int codeOf(const CodeText (&table)[N], const QString &text, int fallback)
{
    for (const CodeText &entry : table) {
        if (text == QLatin1String(entry.text))
            return entry.code;
    }
    return fallback;
}

struct CodePair
{
    int from;
    int to;
};

// Used for one-way code maps. Each direction has its own table, so the two directions can have
// different fallbacks.
template <std::size_t N>
int mapCode(const CodePair (&table)[N], int code, int fallback)
{
    for (const CodePair &entry : table) {
        if (entry.from == code)
            return entry.to;
    }
    return fallback;
}

// Light codes of the Varen-family firmware.
constexpr CodePair gunShootToCommonLight[] = {
    {129, ContinueLight},
    {130, BreathMode},
    {131, LightCircle},
    {132, AmpBreath},
    {133, ColorIntrigue},
};

// Unlike the reverse table, this one holds CloseLight to 128, so "off" is sent as 128. Read back,
// 128 has no entry in gunShootToCommonLight and becomes CloseLight only through that map's
// fallback. 131 and 132 are LightCircle and AmpBreath in both tables, so AmpBreath goes to 132 and
// back to AmpBreath.
constexpr CodePair commonToGunShootLight[] = {
    {CloseLight, 128},
    {ContinueLight, 129},
    {BreathMode, 130},
    {AmpBreath, 132},
    {LightCircle, 131},
    {ColorIntrigue, 133},
};

// Rows of the lighting page's mode list; "off" sits below the four effects.
constexpr CodePair lightModeToRow[] = {
    {ContinueLight, 0},
    {BreathMode, 1},
    {AmpBreath, 2},
    {LightCircle, 3},
    {CloseLight, 4},
    {ColorIntrigue, 5},
};

constexpr CodePair rowToLightMode[] = {
    {0, ContinueLight},
    {1, BreathMode},
    {2, AmpBreath},
    {3, LightCircle},
    {4, CloseLight},
    {5, ColorIntrigue},
};

// Polling interval in milliseconds, the Tovik-family device code.
constexpr CodePair rateToInterval[] = {
    {Hz125, 8},
    {Hz250, 4},
    {Hz500, 2},
};

constexpr CodePair intervalToRate[] = {
    {8, Hz125},
    {4, Hz250},
    {2, Hz500},
};

// Macro slot order of old Varen-family files.
constexpr int varenOldMacroButtons[] = {
    LeftKey,
    RightKey,
    MidKey,
    BackKeyL,
    ForwardKeyL,
    WheelBack,
    WheelForward,
    DPIAdd,
    DPIReduce,
    Custom2,
    Custom1,
    Custom3,
    PullDownMacro1,
    PullDownMacro2,
    PullDownMacro3,
    PullDownMacro4,
};

// Macro slot order of old Tovik-family files.
constexpr int tovikOldMacroButtons[] = {
    MidKey,
    RightKey,
    ForwardKeyL,
    BackKeyL,
    ForwardKeyR,
    BackKeyR,
    WheelForward,
    WheelBack,
    DPIAdd,
    DPIReduce,
    LeftKey,
    PullDownMacro1,
    PullDownMacro2,
    PullDownMacro3,
};

// Gives the button of an old file's macro slot. A slot outside the table comes back unchanged:
// below 0, or from 16 on for the Varen table and from 14 on for the Tovik one. For example, Varen
// slot 3 gives BackKeyL and Varen slot 16 gives 16.
template <std::size_t N>
int slotToButton(const int (&table)[N], int slot)
{
    if (slot < 0 || slot >= int(N))
        return slot;
    return table[slot];
}

} // namespace

// Unknown types are written as "Error", which stringToMouseKeyType reads back as MouseKey.
QString mouseKeyTypeToString(int type)
{
    return textOf(mouseKeyTypeTexts, type, "Error");
}

int stringToMouseKeyType(const QString &text)
{
    return codeOf(mouseKeyTypeTexts, text, MouseKey);
}

// Unlike the other fallbacks, "DisableKey" is itself a table word, so an unknown key reads back as
// DisableKey.
QString keyEnumToString(int key)
{
    return textOf(keyEnumTexts, key, "DisableKey");
}

int stringToKeyEnum(const QString &text, int fallback)
{
    return codeOf(keyEnumTexts, text, fallback);
}

QString lightModeToString(int mode)
{
    return textOf(lightModeTexts, mode, "ContinueLight");
}

int stringToLightMode(const QString &text)
{
    return codeOf(lightModeTexts, text, ContinueLight);
}

QString mediaKeyToString(int code)
{
    // The misspelling is what existing files hold.
    return textOf(mediaKeyTexts, code, "MeidaError");
}

// "MeidaError" is in no table, so it reads back as MediaPlayer.
int stringToMediaKey(const QString &text)
{
    return codeOf(mediaKeyTexts, text, MediaPlayer);
}

QString oledModeToString(int mode)
{
    return textOf(oledModeTexts, mode, "ShowDPIValue");
}

int stringToOLEDMode(const QString &text)
{
    return codeOf(oledModeTexts, text, ShowDPIValue);
}

QString reportRateToText(int rate)
{
    return textOf(reportRateTexts, rate, "Hz1000");
}

int stringToReportRate(const QString &text)
{
    return codeOf(reportRateTexts, text, Hz1000);
}

int turnGunShootLightModeToCommon(int code)
{
    return mapCode(gunShootToCommonLight, code, CloseLight);
}

// A mode without an entry passes through unchanged.
int turnCommonLightModeToGunShoot(int mode)
{
    return mapCode(commonToGunShootLight, mode, mode);
}

// Unknown modes go to row 0. comboIndexToLightMode sends unknown rows to ContinueLight, which is
// row 0, so both misses land on the same row.
int lightModeToComboIndex(int mode)
{
    return mapCode(lightModeToRow, mode, 0);
}

int comboIndexToLightMode(int row)
{
    return mapCode(rowToLightMode, row, ContinueLight);
}

// Hz1000 has no entry, so it takes the fallback of 1 ms like any unknown rate.
// intervalToReportRate sends 1 and any unknown interval back to Hz1000. For example, Hz250 gives
// 4, which gives Hz250.
int reportRateToInterval(int rate)
{
    return mapCode(rateToInterval, rate, 1);
}

int intervalToReportRate(int interval)
{
    return mapCode(intervalToRate, interval, Hz1000);
}

// Needed beside intervalToReportRate, whose fallback cannot tell interval 1 apart from a value
// that is not a known interval.
bool isKnownReportInterval(int interval)
{
    return interval == 1 || interval == 2 || interval == 4 || interval == 8;
}

int varenOldMacroIndexToButton(int slot)
{
    return slotToButton(varenOldMacroButtons, slot);
}

int tovikOldMacroIndexToButton(int slot)
{
    return slotToButton(tovikOldMacroButtons, slot);
}
