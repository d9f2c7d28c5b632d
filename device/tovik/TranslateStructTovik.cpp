/*
 * Converts between the program's common profile and macro structures and the raw bytes of a Tovik
 * device record, key table and macro block, with key functions packed into 32-bit codes. The DPI
 * conversion, key table hooks, key number lookup, default key code and key order are neutral in
 * this class: they do nothing, return 0, return no order, or give the left button.
 * commonToDeviceProfile writes into a record the caller has prepared, so key positions it skips
 * keep their prepared codes; deviceProfileToCommon reads every field back. A macro block is a
 * length word and a head word followed by fixed-size items.
 */
#include "device/tovik/TranslateStructTovik.h"

#include "profile/ConfigVocabulary.h"
#include "profile/DebugLog.h"
#include "profile/KeyCodeTables.h"
#include "profile/ProfileBuilders.h"

#include <algorithm>
#include <cstring>

namespace {

using namespace TovikMemory;

// Decoding looks only at `b`, so each entry's `b` must be unique, as it is in the table below.
struct MediaCode
{
    int value;
    BYTE a; // byte 1
    BYTE b; // byte 3
};

constexpr MediaCode MediaCodes[] = {
    {MediaPlayer, 0x01, 0x83}, {PlayPause, 0x00, 0xCD}, {VolumeDown, 0x00, 0xEA},
    {VolumeUp, 0x00, 0xE9},    {Mute, 0x00, 0xE2},
};

// Single-macro slot of buttons 1 to 11.
constexpr int MacroSlots[] = {10, 0, 1, 2, 3, 4, 5, 6, 7, 8, 9};

// Counts bytes from the least significant one: byteOf(0x00040003, 2) is 0x04.
BYTE byteOf(DWORD code, int index)
{
    return BYTE(code >> (8 * index));
}

// Offsets of the settings block inside the record.
constexpr int RecInterval = recordOffsetOf(ReportInterval);
constexpr int RecSilentHeight = recordOffsetOf(SilentHeight);
constexpr int RecDpiCodes = recordOffsetOf(DpiTable);
constexpr int RecHighestLevel = recordOffsetOf(DpiWord) + HighestDpiLevelByte;
constexpr int RecCurrentLevel = recordOffsetOf(LightWord) + CurrentDpiLevelByte;
constexpr int RecLightMode = recordOffsetOf(LightWord) + LightModeByte;
constexpr int RecBreathRate = recordOffsetOf(LightWord) + BreathRateByte;
constexpr int RecLightIntensity = recordOffsetOf(LightWord) + LightIntensityByte;
constexpr int RecOledBrightness = recordOffsetOf(DisplayListWord) + OledBrightnessByte;
constexpr int RecListPointer = recordOffsetOf(DisplayListWord) + ListMacroPointerByte;
constexpr int RecListCount = recordOffsetOf(DisplayListWord) + ListMacroCountByte;
constexpr int RecPictureSelector = recordOffsetOf(PictureSelector);
constexpr int RecParameters = recordOffsetOf(ParameterRow);
constexpr int RecScreenCode = recordOffsetOf(OledWord) + OledScreenCodeByte;
constexpr int RecOffFlag = recordOffsetOf(OledWord) + OledOffFlagByte;
constexpr int RecReserved4B4 = recordOffsetOf(Reserved4B4);
constexpr int RecColors = recordOffsetOf(ColorMatrix);
// recordOffsetOf adds a field's distance from 0x480 to 60. DpiWord 0x494 lies 20 bytes in, giving
// 80, and its byte 2 is 82; OledWord 0x4AC gives 104 and byte 1 is 105.
static_assert(RecInterval == 60 && RecHighestLevel == 82 && RecScreenCode == 105 && RecColors == 116,
              "record offsets as the device lays them out");

// What a full profile write puts into the fields the program does not set.
constexpr DWORD SilentHeightWritten = 0xFFFFFFFF;
constexpr DWORD Reserved4B4Written = 3;
// The screen code of the user picture differs from the OLED mode number.
constexpr BYTE ScreenCodeUserPicture = 8;

} // namespace

// ---- Key codes ----

namespace TovikKeyCode {

// The kind is ORed in unshifted, into byte 0. Without modifiers the usage goes in byte 2. With
// modifiers, the modifiers take byte 2 and the usage moves to byte 3. Both values are cut to 8
// bits.
DWORD keyboardKey(int usage, int deviceModifiers)
{
    if (deviceModifiers == 0)
        return DWORD(KindKey) | (DWORD(BYTE(usage)) << 16);
    return DWORD(KindKeyWithModifiers) | (DWORD(BYTE(deviceModifiers)) << 16) | (DWORD(BYTE(usage)) << 24);
}

// Linear search of the table; a value the table lacks gives Nothing.
DWORD media(int value)
{
    for (const MediaCode &media : MediaCodes)
        if (media.value == value)
            return DWORD(KindMedia) | (DWORD(media.a) << 8) | (DWORD(media.b) << 24);
    return Nothing;
}

// The slot goes in byte 2, cut to 8 bits.
DWORD singleMacro(int slot)
{
    return DWORD(KindSingleMacro) | (DWORD(BYTE(slot)) << 16);
}

int swapCtrlShift(int bits)
{
    // Exchanges bits 0 and 1 and keeps the rest. Applying it twice restores the input, so the same
    // call serves reading and writing. Example: 0x05 (bits 0 and 2) becomes 0x06.
    return (bits & ~0x03) | ((bits & 0x01) << 1) | ((bits & 0x02) >> 1);
}

} // namespace TovikKeyCode

TranslateStructTovik::TranslateStructTovik(QObject *parent) : QObject(parent)
{
}

void TranslateStructTovik::DPIFromDevice(const DpiList &, DpiList &) const
{
}

void TranslateStructTovik::DPIToDevice(const DpiList &, DpiList &) const
{
}

void TranslateStructTovik::KeysFromDevice(const TovikKeyTable &, MouseButtonParameterStruct &) const
{
}

void TranslateStructTovik::KeysToDevice(const MouseButtonParameterStruct &, TovikKeyTable &) const
{
}

int TranslateStructTovik::KeyNumberOfDeviceCode(DWORD, int) const
{
    return 0;
}

DWORD TranslateStructTovik::DefaultDeviceKeyCode(int) const
{
    return TovikKeyCode::LeftButton;
}

// With no order, keyPositionOfButton gives -1 and both in-order key loops do nothing.
const int *TranslateStructTovik::keyOrder() const
{
    return nullptr;
}

int TranslateStructTovik::macroSlotOfButton(int button)
{
    // Button 1 maps to slot 10 and buttons 2 to 11 map to slots 0 to 9. Anything outside 1 to 11
    // gives slot 0.
    return button >= 1 && button <= int(std::size(MacroSlots)) ? MacroSlots[button - 1] : 0;
}

int TranslateStructTovik::keyPositionOfButton(int button) const
{
    const int *order = keyOrder();
    if (!order)
        return -1;
    // The index found is the table position: an order beginning {1, 3, 2} puts button 3 at
    // position 1.
    const int *found = std::find(order, order + KeyCount, button);
    return found == order + KeyCount ? -1 : int(found - order);
}

DWORD TranslateStructTovik::keyCodeOfButton(const MouseButtonParameter &parameter, int button) const
{
    switch (parameter.kind) {
    case MouseKey:
        // The value is a mouse function number that DefaultDeviceKeyCode turns into a device code.
        return DefaultDeviceKeyCode(parameter.value);
    case ButtonKey:
        // The virtual key becomes a HID usage, and the modifiers get bits 0 and 1 exchanged before
        // packing.
        return TovikKeyCode::keyboardKey(virtualKeyToDeviceUsage(parameter.value),
                                         TovikKeyCode::swapCtrlShift(parameter.modifier));
    case MediaKey:
        return TovikKeyCode::media(parameter.value);
    case NormalMacroKey:
        // The slot comes from the button, not from the parameter's value, so a macro key always
        // plays its own button's slot.
        return TovikKeyCode::singleMacro(macroSlotOfButton(button));
    case ListMacroKey:
        // The list macro plays from the left-click function of its button.
        return TovikKeyCode::LeftButton;
    case ForbiddenKey:
    default:
        return TovikKeyCode::Disabled;
    }
}

bool TranslateStructTovik::getMouseSingleKey(DWORD code, MouseButtonParameter &parameter, int button) const
{
    parameter.kind = MouseKey;
    const int number = KeyNumberOfDeviceCode(code, button);
    debugLog(QStringLiteral("getMouseSingleKey %1").arg(number));
    // A known mouse key number is checked before Nothing. A code that is neither returns false,
    // and the caller then decodes it by kind.
    if (number != 0) {
        parameter = makeMouseKeyParameter(number);
        return true;
    }
    if (code == TovikKeyCode::Nothing) {
        parameter = makeForbiddenKeyParameter();
        return true;
    }
    return false;
}

MouseButtonParameter TranslateStructTovik::buttonOfKeyCode(DWORD code, int button) const
{
    MouseButtonParameter parameter = makeButtonParameter(0, 0, 0);
    if (getMouseSingleKey(code, parameter, button))
        return parameter;
    // The kind is the lowest byte, and the byte positions read below mirror those that
    // keyboardKey, media and singleMacro write.
    switch (byteOf(code, 0)) {
    case TovikKeyCode::KindKey:
        return makeButtonKeyParameter(hidUsageToVirtualKey(byteOf(code, 2)), 0);
    case TovikKeyCode::KindKeyWithModifiers:
        // The modifiers go through the same bit exchange as on writing, which undoes it.
        return makeButtonKeyParameter(hidUsageToVirtualKey(byteOf(code, 3)), TovikKeyCode::swapCtrlShift(byteOf(code, 2)));
    case TovikKeyCode::KindMedia: {
        int value = 0;
        // Matched on byte 3 alone. An unmatched byte leaves value 0.
        for (const MediaCode &media : MediaCodes)
            if (media.b == byteOf(code, 3))
                value = media.value;
        return makeMediaKeyParameter(value);
    }
    case TovikKeyCode::KindSingleMacro:
        // The value becomes the slot number taken from byte 2, not the button number.
        return makeButtonParameter(NormalMacroKey, byteOf(code, 2), 0);
    default:
        return makeForbiddenKeyParameter();
    }
}

void TranslateStructTovik::keysFromDeviceInOrder(const TovikKeyTable &table, MouseButtonParameterStruct &buttons) const
{
    const int *order = keyOrder();
    // Position p of the table belongs to button order[p]. Entries are indexed by button - 1, so
    // the order must hold numbers 1 to 11.
    for (int position = 0; order && position < KeyCount; ++position) {
        const int button = order[position];
        buttons.entry[button - 1] = buttonOfKeyCode(readDword(table.data() + position * KeyCodeSize), button);
    }
}

void TranslateStructTovik::keysToDeviceInOrder(const MouseButtonParameterStruct &buttons, TovikKeyTable &table) const
{
    const int *order = keyOrder();
    for (int position = 0; order && position < KeyCount; ++position) {
        const int button = order[position];
        const MouseButtonParameter &parameter = buttons.entry[button - 1];
        // An entry of no known kind leaves the position as the caller prepared it.
        if (parameter.kind >= MouseKey && parameter.kind <= ForbiddenKey)
            writeDword(table.data() + position * KeyCodeSize, keyCodeOfButton(parameter, button));
    }
}

// ---- The device profile record ----

bool TranslateStructTovik::commonToDeviceProfile(const MouseCommonStruct &in, TovikProfileRecord &record,
                                                 MouseType) const
{
    // The highest level is stored as number - 1, which would wrap to 255 for zero levels, so the
    // record is left untouched.
    if (in.dpi.number == 0) {
        debugLog(QStringLiteral("commonToDeviceProfile: no DPI level, nothing written"));
        return false;
    }
    std::uint8_t *bytes = record.data();
    writeDword(bytes + RecInterval, DWORD(reportRateToInterval(in.reportRate)));

    // Both levels are stored zero-based: three levels with the second selected are stored as 2 and
    // 1.
    bytes[RecHighestLevel] = BYTE(in.dpi.number - 1);
    bytes[RecCurrentLevel] = BYTE(in.dpi.gear - 1);
    DpiList values{};
    DpiList codes{};
    std::copy(std::begin(in.dpi.value), std::end(in.dpi.value), values.begin());
    // The codes come from DPIToDevice; with the neutral version they stay zero.
    DPIToDevice(values, codes);
    // Seven 16-bit codes fill offsets 68 to 81, ending just before the highest-level byte at 82.
    for (int level = 0; level < DpiLevels; ++level)
        writeWord(bytes + RecDpiCodes + 2 * level, WORD(codes[level]));

    bytes[RecLightMode] = in.logoLight.mode;
    bytes[RecBreathRate] = in.logoLight.speed;
    bytes[RecLightIntensity] = in.logoLight.brightness;
    // Only the first colour entry carries the logo colour. Entries 1 and 2 are filled further
    // down.
    writeDword(bytes + RecColors, makeColorRef(in.logoLight.red, in.logoLight.green, in.logoLight.blue));

    const int oledMode = in.oled.mode;
    bytes[RecOledBrightness] = in.oled.brightness;
    // The user picture has its own screen code; every other mode is stored as its number. Screen
    // off is also marked by a separate flag byte.
    bytes[RecScreenCode] = oledMode == ShowUserPicture ? ScreenCodeUserPicture : BYTE(oledMode);
    bytes[RecOffFlag] = oledMode == CloseOLEDScreen ? 1 : 0;
    writeDword(bytes + RecPictureSelector, oledMode == ShowUserPicture ? PictureSelectorUser : PictureSelectorNone);

    bytes[RecListPointer] = in.yaQiang.point;
    bytes[RecListCount] = in.yaQiang.number;

    // The key table is copied out, translated and copied back, so positions KeysToDevice skips
    // keep the codes the caller prepared.
    TovikKeyTable keys{};
    std::memcpy(keys.data(), bytes + RecordKeyTable, keys.size());
    KeysToDevice(in.buttons, keys);
    std::memcpy(bytes + RecordKeyTable, keys.data(), keys.size());

    writeDword(bytes + RecSilentHeight, SilentHeightWritten);
    // Fields the program does not edit get the same values on every write: the parameter row holds
    // 0 to 7 in order.
    for (int i = 0; i < ParameterCount; ++i)
        bytes[RecParameters + i] = BYTE(i);
    writeDword(bytes + RecReserved4B4, Reserved4B4Written);
    for (int entry = 1; entry < ColorEntries; ++entry)
        writeDword(bytes + RecColors + 4 * entry, ColorMatrixFill);
    return true;
}

void TranslateStructTovik::deviceProfileToCommon(const TovikProfileRecord &record, MouseCommonStruct &out,
                                                 MouseType type) const
{
    const std::uint8_t *bytes = record.data();
    out.reportRate = BYTE(intervalToReportRate(int(readDword(bytes + RecInterval))));

    // Zero-based device levels become one-based. Only the count is capped, at
    // getMaxDPIGearByMouseType: a stored 6 on a model with 5 levels gives 5.
    out.dpi.gear = BYTE(bytes[RecCurrentLevel] + 1);
    out.dpi.number = BYTE(std::min(bytes[RecHighestLevel] + 1, getMaxDPIGearByMouseType(type)));
    DpiList codes{};
    DpiList values{};
    for (int level = 0; level < DpiLevels; ++level)
        codes[level] = std::int16_t(readWord(bytes + RecDpiCodes + 2 * level));
    DPIFromDevice(codes, values);
    std::copy(values.begin(), values.end(), std::begin(out.dpi.value));

    out.oled.brightness = bytes[RecOledBrightness];
    const BYTE screen = bytes[RecScreenCode];
    // The off flag takes precedence over the screen code, reversing the write.
    out.oled.mode = bytes[RecOffFlag] == 1 ? BYTE(CloseOLEDScreen)
                                            : (screen == ScreenCodeUserPicture ? BYTE(ShowUserPicture) : screen);
    // The raw selector, 7 or 8 as written, is kept as the picture number.
    out.oled.number = bytes[RecPictureSelector];

    // This record has no wheel light, so that part is zeroed.
    out.wheelLight = makeLightZoneParameter(0, 0, 0, 0, 0, 0);
    out.logoLight.mode = bytes[RecLightMode];
    out.logoLight.speed = bytes[RecBreathRate];
    out.logoLight.brightness = bytes[RecLightIntensity];
    out.logoLight.red = bytes[RecColors];
    out.logoLight.green = bytes[RecColors + 1];
    out.logoLight.blue = bytes[RecColors + 2];

    TovikKeyTable keys{};
    std::memcpy(keys.data(), bytes + RecordKeyTable, keys.size());
    KeysFromDevice(keys, out.buttons);

    out.yaQiang.number = bytes[RecListCount];
    out.yaQiang.point = bytes[RecListPointer];
    const MouseButtonParameter &first = out.buttons.entry[0];
    // The list macro is written as a left click, so a left click on button 1 reads back as the
    // list macro key when the list holds more than one entry.
    if (out.yaQiang.number > 1 && first.kind == MouseKey && first.value == LeftKey)
        out.buttons.entry[0] = makeListMacroKeyParameter();
    out.mouseType = BYTE(type);
}

// ---- Macro blocks ----

bool TranslateStructTovik::macroToDeviceBlock(TovikMacroBlock &block, const MacroCommonStruct &macro) const
{
    // Items are built in a zeroed local block and copied to `block` only at the end. A conversion
    // that runs out of items returns false and leaves the caller's block unchanged.
    TovikMacroBlock bytes{};
    int items = 0;
    // Each item is a 16-bit word and a third byte. The word holds the delay times two, and its low
    // bit is set for a key event whose state is 0.
    auto nextItem = [&](int word, BYTE third) {
        std::uint8_t *item = bytes.data() + TovikMacro::HeadSize + TovikMacro::ItemSize * items++;
        writeWord(item, WORD(word));
        item[2] = third;
    };
    // A cursor move needs two items, so it is checked with 2.
    auto fits = [&](int more) { return items + more <= TovikMacro::MaxItems; };
    for (const MacroItem &event : macro.items) {
        // Delays beyond the item word's 15 bits are held at its limit rather than wrapped.
        const int delay = macro.ignoreDelayTime == 2 ? 0 : std::clamp(event.timeLapse, 0, TovikMacro::MaxDelay);
        // valueType 3 is a key event, with its key stored as a HID usage in the third byte.
        if (event.valueType == 3) {
            if (!fits(1))
                return false;
            nextItem(delay * 2 + (event.state == 0 ? 1 : 0), BYTE(virtualKeyToHidUsage(event.keyValue)));
        } else if (event.valueType == 6) {
            // A move of zero on both axes is dropped and takes no item.
            if (event.coordinateX == 0 && event.coordinateY == 0)
                continue;
            if (!fits(2))
                return false;
            // Only the low 12 bits travel; in unsigned arithmetic any value from a file
            // negates without overflow (-2147483648 included).
            const unsigned x = unsigned(event.coordinateX);
            const unsigned negY = 0u - unsigned(event.coordinateY);
            debugLog(QStringLiteral("SpecialCoordinate"));
            // The first item of a move carries the delay and the cursor marker; the coordinates
            // follow in the next item.
            nextItem(delay * 2, TovikMacro::CursorMarker);
            debugLog(QStringLiteral("SpecialCoordinate"));
            std::uint8_t *item = bytes.data() + TovikMacro::HeadSize + TovikMacro::ItemSize * items++;
            // Byte 0 packs the high 4 bits of X and of -Y, and bytes 1 and 2 take their low bytes.
            // Example: X 300 (0x12C) and Y 5 (-Y ends 0xFFB) give 0x1F, 0x2C, 0xFB.
            item[0] = BYTE((((x >> 8) & 0x0F) << 4) | ((negY >> 8) & 0x0F));
            item[1] = BYTE(x & 0xFF);
            item[2] = BYTE(negY & 0xFF);
        } else {
            if (!fits(1))
                return false;
            // Any other event type still takes an item of three zero bytes.
            nextItem(0, 0); // three zero bytes
        }
    }
    // The length counts the head plus every item written.
    writeWord(bytes.data(), WORD(TovikMacro::HeadSize + TovikMacro::ItemSize * items));
    // The second word holds the repeat count, or a mode marker for macro types 2 and 4.
    std::int16_t head = std::int16_t(macro.repeatTimes);
    if (macro.macroType == 2)
        head = TovikMacro::ToggleMode;
    else if (macro.macroType == 4)
        head = TovikMacro::HoldMode;
    writeWord(bytes.data() + MacroLengthSize, WORD(head));
    block = bytes;
    return true;
}

bool TranslateStructTovik::deviceBlockToMacro(const TovikMacroBlock &block, MacroCommonStruct &macro) const
{
    // Erased memory's 0xFFFF is above the block size and fails. A length of 0, or one shorter than
    // the head, gives a count below 1 and no items.
    const int length = readWord(block.data());
    if (length > MacroBlockSize) {
        debugLog(QStringLiteral("deviceBlockToMacro: length %1 is beyond the block").arg(length));
        return false;
    }
    QList<MacroItem> items;
    const int count = (length - TovikMacro::HeadSize) / TovikMacro::ItemSize;
    if (count >= 1)
        setMacroCommonStructMacroItem(block, count, items);
    // The head is read as signed so that the mode markers compare equal to the int16 values
    // written.
    const std::int16_t head = std::int16_t(readWord(block.data() + MacroLengthSize));
    if (head == TovikMacro::ToggleMode) {
        macro.macroType = 2;
        macro.repeatTimes = 1;
    } else if (head == TovikMacro::HoldMode) {
        macro.macroType = 4;
        macro.repeatTimes = 1;
    } else {
        // Any other head is a plain macro repeated that many times.
        macro.macroType = 1;
        macro.repeatTimes = head;
    }
    // The items replace the macro's list even when there are none.
    macro.items = items;
    return true;
}

void TranslateStructTovik::setMacroCommonStructMacroItem(const TovikMacroBlock &block, int count,
                                                        QList<MacroItem> &items) const
{
    auto itemAt = [&](int i) { return block.data() + TovikMacro::HeadSize + TovikMacro::ItemSize * i; };
    for (int i = 0; i < count; ++i) {
        const std::uint8_t *item = itemAt(i);
        const int word = readWord(item);
        MacroItem event;
        // A cursor marker means the next item holds the move's coordinates, and both items count
        // toward `count`.
        if (item[2] == TovikMacro::CursorMarker) {
            if (i + 1 >= count)
                break; // a move cut off before its coordinates
            const std::uint8_t *move = itemAt(++i);
            // Both coordinates travel as 12-bit two's complement.
            int x = ((move[0] >> 4) << 8) | move[1];
            int y = -(((move[0] & 0x0F) << 8) | move[2]);
            const bool signedX = x > 2047;
            const bool signedY = y < -2047;
            if (signedX)
                x -= 4096;
            if (signedY)
                y += 4096;
            if (signedX || signedY)
                debugLog(QStringLiteral("setMacroCommonStructMacroItem"));
            event.valueType = 6;
            event.coordinateX = x;
            event.coordinateY = y;
            // Halving the word drops the state bit and leaves the delay.
            event.timeLapse = word / 2;
        } else {
            event.valueType = 3;
            event.keyValue = hidUsageToVirtualKey(item[2]);
            event.text = VKCodeTransToString(event.keyValue);
            // A set low bit reads back as state 0, matching the write.
            event.state = (word & 1) ? 0 : 1;
            event.timeLapse = word / 2;
        }
        items.append(event);
    }
}
