// The OLED picture of the Varen manager.

#include "device/varen/UsbDriverManger_Osprey.h"

#include "device/common/CurrentMouseType.h"
#include "platform/Clock.h"
#include "profile/DebugLog.h"
#include "profile/FileHelpers.h"
#include "profile/KeyEnums.h"
#include "profile/PathHelpers.h"
#include "profile/PictureBounds.h"

#include <QFile>

#include <algorithm>
#include <array>
#include <cstring>

namespace {

constexpr int PageRows = 8;
// The mouse needs this long after the picture before it takes the profile.
constexpr int PictureSettleMs = 100;

} // namespace

bool UsbDriverManger_Osprey::ImageToByteArr(const QImage &image, BYTE *out, int length)
{
    if (!out || image.sizeInBytes() != PictureBytes || length != PictureBytes || image.width() != PictureWidth
        || image.height() != PictureHeight) {
        debugLog(QStringLiteral("ImageToByteArr 参数长度不正确,必须为4*128个字节"));
        return false;
    }
    std::fill(out, out + PictureBytes, BYTE(0));
    for (int y = 0; y < PictureHeight; ++y) {
        const uchar *line = image.constScanLine(y);
        const BYTE rowBit = BYTE(0x80 >> (y % PageRows));
        BYTE *page = out + (y / PageRows) * PictureWidth;
        for (int x = 0; x < PictureWidth; ++x) {
            // One-bit image, least significant bit first: pixel x is bit x % 8 of byte x / 8.
            if ((line[x / 8] & (1 << (x % 8))) == 0)
                page[x] |= rowBit;
        }
    }
    return true;
}

BOOL UsbDriverManger_Osprey::WriteImageToMouse(MouseType type, QString configNumber, int, int)
{
    const int selected = selectedConfigId();
    // Without a selected configuration there is no picture of its own (and no folder to make).
    QString path = selected >= 0 ? currentPicturePath(type, QString::number(selected)) : QString();
    if (configNumber == QLatin1String("0") && !path.isEmpty() && isFileExists(path))
        QFile::remove(path);
    const bool ownPicture = !path.isEmpty() && isFileExists(path);
    if (!ownPicture)
        path = currentDefaultPicturePath(currentMouseType);
    const int oledMode = ownPicture ? ShowUserPicture : ShowDPIValue;

    // The picture file may have come from the sharing center: its size is checked first.
    QImage picture = readBoundedImage(path);
    if (!picture.isNull())
        picture = picture.convertToFormat(QImage::Format_MonoLSB)
                      .scaled(PictureWidth, PictureHeight, Qt::IgnoreAspectRatio, Qt::FastTransformation)
                      .convertToFormat(QImage::Format_MonoLSB);
    std::array<BYTE, 2 * PictureBytes> block{};
    debugLog(QStringLiteral("writeImageToMouse"));
    if (!ImageToByteArr(picture, block.data(), PictureBytes)) {
        debugLog(QStringLiteral("slot_WriteImageToMouse no picture at ") + path);
        // The screen shows the DPI then, so a missing default picture only leaves the
        // picture block dark; a user picture that cannot be read is a failure.
        if (ownPicture)
            return FALSE;
    }
    std::memcpy(block.data() + PictureBytes, block.data(), PictureBytes);

    if (!isOpened || !m_pUSBDriver || !m_pUSBDriver->WriteBlock80(block.data())) {
        debugLog(QStringLiteral("slot_WriteImageToMouse SetPicture failed"));
        return FALSE;
    }
    ClockWait::Sleep(PictureSettleMs);
    if (!applyWriteAndSave([oledMode](MouseCommonStruct &r) { r.oled.mode = std::uint8_t(oledMode); }))
        return FALSE;
    debugLog(QStringLiteral("slot_WriteImageToMouse succed"));

    std::array<BYTE, 2 * PictureBytes> readBack{};
    return m_pUSBDriver->ReadBlock80(readBack.data()) && readBack == block ? TRUE : FALSE;
}
