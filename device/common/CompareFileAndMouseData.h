#pragma once

#include "profile/MouseCommonStruct.h"
#include "profile/MouseType.h"

#include <QList>

#include <cstdint>

// Whether the profile read from a mouse equals the configuration file selected for its model.
// The base class compares every field the device keeps; the variants relax or extend single
// steps for models whose devices keep less or more. Plain classes without data.
class CompareFileAndMouseData
{
public:
    // Virtual: the holder deletes the variant it created through a base pointer.
    virtual ~CompareFileAndMouseData();

    // The whole comparison against the selected configuration of `type`. When it agrees, the
    // mouse record takes the file's seven DPI values and flags (disabled levels included);
    // when it does not, the mouse record's current level is held to the model's default.
    bool compareMouseAndFile(MouseCommonStruct *mouse, MouseType type) const;

    // The steps, in the order they run; each is (mouse part, file part).
    virtual bool isReportRateEquals(std::uint8_t mouse, std::uint8_t file) const;
    virtual bool isMCDPIStructEquals(const MCDPIStruct *mouse, const MCDPIStruct *file, MouseType type) const;
    // Light part: both zones of the record.
    virtual bool isLightEquals(const MouseCommonStruct &mouse, const MouseCommonStruct &file) const;
    virtual bool isYaQiangEquals(const YaQiangStruct *mouse, const YaQiangStruct *file) const;
    // The OLED picture number the file record takes before the byte comparison: the mouse's
    // own number, so that it is not compared.
    virtual std::uint8_t pictureNumberForCompare(std::uint8_t mouse, std::uint8_t file, MouseType type) const;
};

// Models that store an OLED picture number: the number is compared.
class CompareFileAndMouseData_ContainsPictureNumber : public CompareFileAndMouseData
{
public:
    std::uint8_t pictureNumberForCompare(std::uint8_t mouse, std::uint8_t file, MouseType type) const override;
};

// The Corvo models: the device keeps the logo zone only and no list macro.
class CompareFileAndMouseData_ReadOnlyOnePartOfLogoMode : public CompareFileAndMouseData
{
public:
    // Mode and colour; the brightness only in steady light, the speed only when breathing.
    bool isLightEquals(const MouseCommonStruct &mouse, const MouseCommonStruct &file) const override;
    bool isYaQiangEquals(const YaQiangStruct *mouse, const YaQiangStruct *file) const override;
};

// True when every element of `first` equals the one at the same index of `second`; the
// caller passes lists of one length.
bool isTwoDPIValueListEquals(const QList<int> &first, const QList<int> &second);
