#pragma once

// A Varen mouse opened by its manager the way the device controller opens it, on a fresh
// application folder with one selected configuration. Shared by the manager tests and the
// manager benchmark.

#include "common/VirtualBench.h"
#include "TranslatorTestSupport.h"
#include "common/AppDirFixture.h"
#include "common/FileTestSupport.h"
#include "device/common/CurrentMouseType.h"
#include "device/common/ModelManagerFactory.h"
#include "device/varen/USBDriver_Osprey.h"
#include "device/varen/UsbDriverManger_Osprey.h"
#include "platform/hid/VendorIds.h"
#include "platform/hid/virtual/VirtualVarenMouse.h"
#include "profile/JsonHandle.h"
#include "profile/MouseType.h"
#include "profile/PathHelpers.h"
#include "profile/stores/MouseConfigControl.h"

#include <QJsonDocument>
#include <QJsonObject>

#include <memory>

struct VarenManagerRig
{
    static constexpr int SelectedId = 1;

    AppDirFixture app;
    VirtualBench bench;
    int type;
    std::shared_ptr<VirtualVarenMouse> mouse;
    std::unique_ptr<USBDriverManger> owned;
    UsbDriverManger_Osprey *manager = nullptr;

    explicit VarenManagerRig(int mouseType = MouseType_Osprey) : type(mouseType)
    {
        mouse = bench.backend.plugNew<VirtualVarenMouse>(type);
        currentMouseType = type;
        MouseConfigControl::instance()->setMouseType(MouseType(type));
        MouseConfigControl::instance()->setSelectConfigId(SelectedId);
        // The selected configuration as the store makes it: a whole profile with a name.
        writeRaw(configPath(), QJsonDocument(QJsonObject{{"configName", "默认配置"}}).toJson());
        JsonHandle::setMouseCommonStruct(defaultRecord(type), type, SelectedId);
        owned = createModelManager(MouseType(type));
        manager = qobject_cast<UsbDriverManger_Osprey *>(owned.get());
        if (!manager)
            return;
        manager->SetUSBDriver(new USBDriver_Osprey);
        manager->SetMouseName(getMouseModelName(type));
        manager->SetPidVid(VirtualVarenMouse::productIdForType(type), VendorIds::SupportedMice);
    }
    ~VarenManagerRig() { currentMouseType = 0; }

    // Open and read as the controller does; the log then starts empty.
    bool openAndRead()
    {
        const bool ok = manager && manager->OpenDevice() && manager->GetProfileData();
        mouse->clearLog();
        return ok;
    }

    QString configPath(int id = SelectedId) const
    {
        return configJsonFilePath(id, type, QStringLiteral("AFile/ConfigJsonFile"));
    }
    MouseCommonStruct fileRecord(int id = SelectedId) const { return JsonHandle::getMouseCommonStruct(type, id); }
    MacroCommonStruct fileMacro(int button, int id = SelectedId) const
    {
        return JsonHandle::getMacroCommonStruct(button, type, id);
    }

    // The settings area as the mouse holds it now.
    QByteArray settings() const { return mouse->profileArea().mid(UsbDriverManger_Osprey::SettingsOffset, 234); }

    // Writes the host sent since the last clearLog: "profile", "block <n>" or "picture".
    QStringList writes() const
    {
        QStringList list;
        for (const QByteArray &report : mouse->reports(VirtualReportKind::SetFeature)) {
            if (std::uint8_t(report[0]) != VirtualVarenMouse::BulkReportId)
                continue;
            const int code = std::uint8_t(report[1]);
            if (code == 0x03)
                list << QStringLiteral("profile");
            else if (code == 0x04)
                list << QStringLiteral("block %1").arg(std::uint8_t(report[2]));
            else if (code == 0x05)
                list << QStringLiteral("picture");
        }
        return list;
    }
};

// A macro library file in the default folder.
inline QString writeMacroFile(const QString &name, const QList<MacroItem> &items, int macroType = 0, int repeat = 1)
{
    const QString path = getMacroFilesPath(QStringLiteral("默认文件夹")) + QLatin1Char('/') + name + QStringLiteral(".json");
    writeRaw(path, QJsonDocument(QJsonObject{{"Name", name}, {"IgnoreDelayTime", 0}}).toJson());
    JsonHandle::setMacroType(path, macroType);
    JsonHandle::setRepeatTimes(path, repeat);
    JsonHandle::setMacroItemList(path, items);
    return path;
}
