#pragma once

#include "platform/WinTypes.h"
#include "profile/LegacyRecords.h"
#include "profile/MacroCommonStruct.h"
#include "profile/MouseCommonStruct.h"

#include <QByteArray>
#include <QJsonArray>
#include <QJsonObject>
#include <QList>
#include <QMap>
#include <QObject>
#include <QRecursiveMutex>
#include <QString>

// Reader and writer of configuration files and macro library files.
//
// Every operation is complete in itself: it reads the whole file, and a writer replaces only
// its own keys and writes the whole object back atomically. The GUI thread and the device
// thread both use these files, so every read-modify-write holds fileMutex(); callers that do
// their own read-modify-write with readJsonObject/writeJsonObject take it too.
//
// All operations are static; creating an instance for a task, as callers may, costs nothing.
// Configuration operations locate the file with currentConfigJsonFilePath(type, id), which
// creates its folder. Writers return false when the file could not be replaced; the old file
// is then left as it was.
class JsonHandle : public QObject
{
    Q_OBJECT

public:
    explicit JsonHandle(QObject *parent = nullptr) : QObject(parent) {}

    // One lock for every configuration and macro file of the process.
    static QRecursiveMutex &fileMutex();

    // ---- file access -------------------------------------------------------------------
    // Read-only. A missing file is left behind empty (when its folder exists): stores treat
    // a configuration that was asked for as taken.
    static QByteArray readFile(const QString &path);
    // The same, but a missing file is left missing.
    static QByteArray readExistingFile(const QString &path);
    // Empty object when the text does not parse or is not an object; *ok becomes true only
    // when an object was read and is left alone otherwise.
    static QJsonObject readJsonObject(const QString &path, bool *ok = nullptr);
    // What readJsonObject makes of the bytes of a file.
    static QJsonObject jsonObjectFromBytes(const QByteArray &bytes, bool *ok = nullptr);
    // Compact JSON, replaced atomically.
    static bool writeJsonObject(const QString &path, const QJsonObject &object);
    static int getIntValue(const QString &path, const QString &key, int fallback);
    static bool setIntValue(const QString &path, const QString &key, int value);

    // ---- profile -----------------------------------------------------------------------
    static MouseCommonStruct getMouseCommonStruct(int type, int id);
    static bool setMouseCommonStruct(const MouseCommonStruct &record, int type, int id);
    static QJsonObject getMouseDataV3Object(int type, int id);
    static int getReportRate(int type, int id);
    // Appends seven values and seven flags.
    static void getDPIPageValue(QList<DWORD> &values, QList<BOOL> &flags, int type, int id);
    static LightColorParam getLightColorParam(int type, int id);

    // Sections of the profile object.
    static QJsonObject mouseCommonStructToJsonObject(const MouseCommonStruct &record,
                                                     const QJsonObject &oldDpi);
    static MouseCommonStruct mouseCommonStructFromFileObject(const QJsonObject &file);
    static QJsonObject dpiToJsonObject(const MCDPIStruct &dpi, const QJsonObject &oldDpi);
    static MCDPIStruct dpiFromJsonObject(const QJsonObject &dpi);
    static QJsonObject lightToJsonObject(const MCLightStruct &zone);
    static MCLightStruct lightFromJsonObject(const QJsonObject &zone);
    static QJsonObject oledToJsonObject(const OLEDStruct &oled);
    static OLEDStruct getOLEDStruct(const QJsonObject &oled);
    static QJsonObject yaQiangToJsonObject(const YaQiangStruct &yaQiang);
    static YaQiangStruct yaQiangFromJsonObject(const QJsonObject &yaQiang);
    static QJsonObject mouseButtonsToJsonObject(const MouseButtonParameterStruct &buttons);
    static MouseButtonParameterStruct getMouseButtonParameterStruct(const QJsonObject &buttons);
    static QString reportRateToText(int rate);
    static QJsonArray makeIntPairArray(int first, int second);

    // ---- macro library files -----------------------------------------------------------
    static MacroCommonStruct getMacroCommonStructFromFile(const QString &path);
    static QString getMacroName(const QString &path);    // "ErrorName" when absent
    static int getMacroType(const QString &path);        // 0 when absent
    static int getIgnoreDelayTime(const QString &path);  // 0 when absent
    static int getRepeatTimes(const QString &path);      // 1 when absent
    static QList<MacroItem> getMacroItemList(const QString &path);
    static int getMacroItemCount(const QString &path);
    static bool setIgnoreDelayTime(const QString &path, int value);
    static bool setMacroType(const QString &path, int value);
    static bool setRepeatTimes(const QString &path, int value);
    static bool setMacroLength(const QString &path, int value);
    static bool setMacroItemList(const QString &path, const QList<MacroItem> &items);
    // The editor's save in one rewrite of the file: the delay, type and repeat settings and
    // the events of `macro`, and `length` as "MacroLength". The name stays as it is.
    static bool setMacroFileContent(const QString &path, const MacroCommonStruct &macro, int length);

    // ---- macros of a configuration ("MacroData", one member per button text) ------------
    static QJsonObject getMacroCommonStructJsonObject(int button, int type, int id);
    static MacroCommonStruct getMacroCommonStruct(int button, int type, int id);
    static bool setMacroCommonStruct(int id, int button, const MacroCommonStruct &macro,
                                     int type);
    // The profile and the macros of the given buttons in one rewrite of the file: the file
    // ends as after setMouseCommonStruct and one setMacroCommonStruct a button, and a reader
    // sees all of it or none of it.
    static bool setMouseCommonStructAndMacros(const MouseCommonStruct &record,
                                              const QMap<int, MacroCommonStruct> &macros, int type,
                                              int id);
    // The pieces both writers put into a configuration file's object.
    static void putMouseCommonStruct(QJsonObject &file, const MouseCommonStruct &record, int type);
    static void putMacroCommonStruct(QJsonObject &file, int button, const MacroCommonStruct &macro);
    static QString getButtonMacroName(int button, int type, int id);
    static QString getListMacroNames(int type, int id);

    static QJsonArray macroItemsToJsonArray(const QList<MacroItem> &items);
    static QList<MacroItem> macroItemListFromJsonObject(const QJsonObject &object);
    static MacroItem macroItemFromJsonObject(const QJsonObject &event);

    // ---- legacy data of older program versions -------------------------------------------
    static bool hasLegacyMouseData(int type, int id);
    // A file that is not a JSON object is replaced by the type's default record.
    static GunShootStruct getGunShootStruct(int type, int id);
    static LegacyMouseData128 getLegacyMouseData128(int type, int id);
    static LegacyMacroStruct getLegacyMacroStruct(int type, int id, int slot);
    static LegacyMacroBlock getLegacyMacroBlock(int type, int id, int slot);
    static bool setGunShootStruct(const GunShootStruct &record, int type, int id);
    static bool setLegacyMacroStruct(const LegacyMacroStruct &macro, int slot, int type, int id);

    static GunShootStruct defaultGunShootRecord(int type);
    static LegacyMouseData128 defaultLegacyMouseData128(int type);
    static QJsonObject legacyRecordToJsonObject(const GunShootStruct &record);
    static QJsonObject legacyMacroToJsonObject(const LegacyMacroStruct &macro);

    // ---- button list of the settings page ------------------------------------------------
    static MouseKeyStateAndString getSingleKeyStateAndString(int button, int type, int id,
                                                             const MouseButtonParameter &assignment);
    // Buttons 1 to 14 in order.
    static QList<MouseKeyStateAndString> getMouseButtonDisplayStringList(int type, int id);
};
