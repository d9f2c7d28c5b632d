#pragma once

#include "device/tovik/TovikMemoryLayout.h"
#include "device/tovik/TovikTranslatorFactory.h"
#include "device/tovik/TranslateStructTovik.h"
#include "device/varen/TranslateStruct.h"
#include "device/varen/UsbDriverManger_Osprey.h"
#include "platform/hid/virtual/VirtualCorvoMouse.h"
#include "platform/hid/virtual/VirtualTovikMouse.h"
#include "platform/hid/virtual/VirtualTovikReceiver.h"
#include "platform/hid/virtual/VirtualVarenMouse.h"
#include "profile/LegacyRecords.h"
#include "profile/MouseCommonStruct.h"

#include <cstring>
#include <memory>

// What a plugged virtual Varen or Tovik mouse holds in its memory, read with its family's
// record translator, and the bytes of its OLED pictures. A receiver stands for the mouse
// paired with it.
namespace MouseMemory {

inline std::shared_ptr<VirtualTovikMouse> tovikMouseOf(const std::shared_ptr<VirtualDevice> &device)
{
    if (auto mouse = std::dynamic_pointer_cast<VirtualTovikMouse>(device))
        return mouse;
    if (auto receiver = std::dynamic_pointer_cast<VirtualTovikReceiver>(device))
        return receiver->pairedMouse();
    return nullptr;
}

// The settings of the mode the program works in, as a common record (DPI levels, lights,
// OLED mode, buttons); an empty record for a device of another family.
inline MouseCommonStruct profile(const std::shared_ptr<VirtualDevice> &device, int type)
{
    MouseCommonStruct record;
    if (auto varen = std::dynamic_pointer_cast<VirtualVarenMouse>(device)) {
        GunShootStruct area;
        const QByteArray bytes = varen->profileArea().mid(UsbDriverManger_Osprey::SettingsOffset, GunShootStruct::Size);
        std::memcpy(area.bytes, bytes.constData(), std::size_t(bytes.size()));
        TranslateStruct().gunShootStructToMouseCommonStruct(area, record, MouseType(type));
    } else if (auto tovik = tovikMouseOf(device)) {
        TovikProfileRecord raw = prepareTovikProfileRecord();
        const QByteArray keys = tovik->keyTable(int(TovikMemory::ProfileMode));
        const QByteArray settings = tovik->settingsBlock(int(TovikMemory::ProfileMode));
        std::memcpy(raw.data() + TovikMemory::RecordKeyTable, keys.constData(), std::size_t(keys.size()));
        std::memcpy(raw.data() + TovikMemory::RecordSettings, settings.constData(), std::size_t(settings.size()));
        createTovikTranslator(MouseType(type))->deviceProfileToCommon(raw, record, MouseType(type));
    }
    return record;
}

// Every picture the mouse keeps for its screen.
inline QByteArray pictures(const std::shared_ptr<VirtualDevice> &device)
{
    if (auto varen = std::dynamic_pointer_cast<VirtualVarenMouse>(device))
        return varen->pictureBlock();
    if (auto tovik = tovikMouseOf(device))
        return tovik->memory(TovikMemory::PictureBase, VirtualTovikMouse::PictureCount * int(TovikMemory::PictureStride));
    return QByteArray();
}

} // namespace MouseMemory
