/*
 * Decides whether the profile read from a mouse matches its selected configuration file.
 * compareMouseAndFile loads the file record for the selected id and runs the virtual steps in a
 * fixed order: report rate, DPI, lights, then YaQiang. It stops at the first step that fails, and
 * only when all pass does it compare the OLED and button bytes. Subclasses change single steps by
 * overriding them, while the sequence stays in the base class. A match writes the file's DPI
 * arrays into the mouse record; a mismatch after the file was loaded caps the mouse's current DPI
 * level.
 */
#include "device/common/CompareFileAndMouseData.h"

#include "device/common/ConfigFileLoading.h"
#include "profile/DebugLog.h"
#include "profile/KeyEnums.h"
#include "profile/stores/ConfigQueries.h"
#include "profile/stores/MouseConfigControl.h"

#include <QDebug>

#include <array>
#include <cstring>
#include <tuple>

namespace {

// Step codes for debugLogFunctionState: Enter when a step starts, NotEquals just before the
// report-rate or DPI step reports a difference.
enum TraceState { Enter = 0, NotEquals = 2 };

// The OLED settings and the button assignments, compared as one run of bytes the way the
// device keeps them: three OLED bytes, then 14 five-byte entries.
constexpr int OledBytes = 3;
// Three OLED bytes plus the raw button struct; the assertion pins the struct at 70 bytes (14
// entries of 5), so 3 + 70 = 73.
constexpr int ComparedBytes = OledBytes + int(sizeof(MouseButtonParameterStruct));
static_assert(ComparedBytes == 73, "OLED part and button part are 73 bytes");

// OLED fields go in one by one and the buttons as their raw bytes, so a logged position 0 to 2 is
// an OLED field and 3 onward is a button byte.
std::array<std::uint8_t, ComparedBytes> comparedBlock(const MouseCommonStruct &record)
{
    std::array<std::uint8_t, ComparedBytes> block{};
    block[0] = record.oled.mode;
    block[1] = record.oled.brightness;
    block[2] = record.oled.number;
    std::memcpy(block.data() + OledBytes, &record.buttons, sizeof(MouseButtonParameterStruct));
    return block;
}

// Only these six fields decide whether two light zones are equal.
bool isSameZone(const MCLightStruct &a, const MCLightStruct &b)
{
    return std::tie(a.mode, a.brightness, a.speed, a.red, a.green, a.blue)
           == std::tie(b.mode, b.brightness, b.speed, b.red, b.green, b.blue);
}

} // namespace

CompareFileAndMouseData::~CompareFileAndMouseData() = default;

// A match returns before the NotEquals trace, so only a difference logs a second state.
bool CompareFileAndMouseData::isReportRateEquals(std::uint8_t mouse, std::uint8_t file) const
{
    const QString name = QStringLiteral("isReportRateEquals");
    debugLogFunctionState(name, Enter);
    if (mouse == file)
        return true;
    debugLogFunctionState(name, NotEquals);
    return false;
}

bool CompareFileAndMouseData::isMCDPIStructEquals(const MCDPIStruct *mouse, const MCDPIStruct *file,
                                                  MouseType type) const
{
    const QString name = QStringLiteral("isMCDPIStructEquals");
    debugLogFunctionState(name, Enter);
    if (mouse->number != file->number) {
        debugLogFunctionState(name, NotEquals);
        return false;
    }
    // The file marks a level off with its flag, the mouse with a value of 0.
    QList<int> fileList;
    QList<int> mouseList;
    // Only the model's number of levels is scanned; array entries beyond it are ignored.
    const int levels = getMaxDPIGearByMouseType(type);
    for (int i = 0; i < levels; ++i) {
        // Example with three levels: file flags {1,0,1} and values {400,800,1600} give {400,1600};
        // mouse values {400,0,1600} give {400,1600}, so they match.
        if (file->enable[i] == 1)
            fileList.append(file->value[i]);
        if (mouse->value[i] != 0)
            mouseList.append(mouse->value[i]);
    }
    qDebug() << "isMCDPIStructEquals file mouse" << fileList << mouseList;
    // The length check is needed because isTwoDPIValueListEquals walks only the first list and
    // would accept a longer second list.
    if (fileList.size() != mouseList.size()) {
        debugLogFunctionState(name, NotEquals);
        return false;
    }
    return isTwoDPIValueListEquals(fileList, mouseList);
}

bool CompareFileAndMouseData::isLightEquals(const MouseCommonStruct &mouse, const MouseCommonStruct &file) const
{
    return isSameZone(mouse.logoLight, file.logoLight) && isSameZone(mouse.wheelLight, file.wheelLight);
}

bool CompareFileAndMouseData::isYaQiangEquals(const YaQiangStruct *mouse, const YaQiangStruct *file) const
{
    return mouse->point == file->point && mouse->number == file->number;
}

std::uint8_t CompareFileAndMouseData::pictureNumberForCompare(std::uint8_t mouse, std::uint8_t, MouseType) const
{
    return mouse;
}

bool CompareFileAndMouseData::compareMouseAndFile(MouseCommonStruct *mouse, MouseType type) const
{
    MouseConfigControl *store = MouseConfigControl::instance();
    const int id = store->getSelectConfigIdFromIni();
    // No selected configuration, or a missing file, returns false before anything is loaded and
    // leaves the mouse record untouched, its DPI level included.
    if (id < 0)
        return false;
    if (!isConfigIdFileExists(id, store->getMouseType(), QStringLiteral("AFile/ConfigJsonFile")))
        return false;
    MouseCommonStruct file = getMouseCommonStructByConfigId(type, id);

    // The && chain stops at the first failing step, so later steps neither run nor trace.
    bool equal = isReportRateEquals(mouse->reportRate, file.reportRate)
                 && isMCDPIStructEquals(&mouse->dpi, &file.dpi, type) && isLightEquals(*mouse, file)
                 && isYaQiangEquals(&mouse->yaQiang, &file.yaQiang);
    if (equal) {
        // Only the local file copy changes; with the base rule this makes the OLED number byte
        // equal, so it is not compared.
        file.oled.number = pictureNumberForCompare(mouse->oled.number, file.oled.number, type);
        const auto mouseBlock = comparedBlock(*mouse);
        const auto fileBlock = comparedBlock(file);
        // The loop does not stop at a difference and logs every differing byte; for example,
        // position 5 is byte 2 of the first button entry.
        for (int i = 0; i < ComparedBytes; ++i) {
            if (mouseBlock[i] != fileBlock[i]) {
                debugLog(QStringLiteral("difference mouse %1 file %2 position %3")
                             .arg(mouseBlock[i])
                             .arg(fileBlock[i])
                             .arg(i));
                equal = false;
            }
        }
    }
    if (equal) {
        // The mouse does not report the values of its disabled levels; the file keeps them.
        std::copy(std::begin(file.dpi.value), std::end(file.dpi.value), std::begin(mouse->dpi.value));
        std::copy(std::begin(file.dpi.enable), std::end(file.dpi.enable), std::begin(mouse->dpi.enable));
        return true;
    }
    // Reached on any difference: the level becomes the smaller of the mouse's level count and the
    // model's default. For example, 5 levels with a default of 3 give 3, and 2 levels give 2.
    mouse->dpi.gear = std::uint8_t(std::min<int>(mouse->dpi.number, getDefaultDPIGearByMouseType(type)));
    return false;
}

// The file's own number is kept, so the OLED number byte at position 2 compares the mouse's number
// against the file's.
std::uint8_t CompareFileAndMouseData_ContainsPictureNumber::pictureNumberForCompare(std::uint8_t, std::uint8_t file,
                                                                                   MouseType) const
{
    return file;
}

bool CompareFileAndMouseData_ReadOnlyOnePartOfLogoMode::isLightEquals(const MouseCommonStruct &mouse,
                                                                      const MouseCommonStruct &file) const
{
    const MCLightStruct &m = mouse.logoLight;
    const MCLightStruct &f = file.logoLight;
    // Mode and colour must always match; brightness and speed are judged below according to the
    // mode.
    if (std::tie(m.mode, m.red, m.green, m.blue) != std::tie(f.mode, f.red, f.green, f.blue))
        return false;
    // The two modes are already known to be equal here, so the mouse's mode picks the rule.
    switch (m.mode) {
    case ContinueLight:
        return m.brightness == f.brightness;
    case BreathMode:
        return m.speed == f.speed;
    // Any other mode ignores both brightness and speed.
    default:
        return true;
    }
}

bool CompareFileAndMouseData_ReadOnlyOnePartOfLogoMode::isYaQiangEquals(const YaQiangStruct *,
                                                                        const YaQiangStruct *) const
{
    // These models never fail the YaQiang step.
    return true;
}

bool isTwoDPIValueListEquals(const QList<int> &first, const QList<int> &second)
{
    qDebug() << "isTwoDPIValueListEquals" << first << second;
    // An empty first list always counts as equal; an index past the end of the second list fails.
    for (int i = 0; i < first.size(); ++i) {
        if (i >= second.size() || first.at(i) != second.at(i))
            return false;
    }
    return true;
}
