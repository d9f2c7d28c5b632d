#pragma once

#include "platform/WinTypes.h"
#include "profile/KeyEnums.h"

#include <QList>
#include <QString>

// Model number of a mouse. 0 is no or an unknown mouse; 1 belongs to no model.
enum MouseType : int {
    MouseType_None = 0,
    MouseType_Plover = 2,
    MouseType_Wren,
    MouseType_Robin,
    MouseType_Lark,
    MouseType_Finch,
    MouseType_Crane,
    MouseType_Osprey,
    MouseType_Falcon,
    MouseType_Ibis,
    MouseType_Heron,
    MouseType_Stork,
    MouseType_Egret,
    MouseType_Petrel,
    MouseType_Gannet,
    MouseType_Merlin,
    MouseType_Kestrel,
};

// Every function takes any int: values that name no model get the documented fallback.

// Lower-case word naming the model's folders; "osprey" for unknown types.
QString getMouseModelName(int type);
// Exact, case-sensitive; unknown text gives 0.
int stringToMouseType(const QString &text);
// Whether a shared item's `deviceName` names the model of `type`. Letter case does not
// count: items carry the lower-case word, the sharing center shows it in capitals.
bool isDeviceNameOf(const QString &deviceName, int type);

// Families.
bool isCorvoMouse(int type);
bool isVarenMouse(int type);
bool isTovikMouse(int type);
bool isNotCorvoMouse(int type);

// Models and model groups.
bool isWrenFamilyMouse(int type);
bool isPloverMouse(int type);
bool isIbisMouse(int type);
bool isIbisFamilyMouse(int type);
bool isFalconFamilyMouse(int type);
bool isCraneMouse(int type);
bool isStorkMouse(int type);
bool isCraneFamilyMouse(int type);
bool isHeronMouse(int type);
bool isHeronFamilyMouse(int type);
bool isOspreyMouse(int type);

// Capabilities.
bool isSevenGearHighDPIMouse(int type);
bool isMaxDPI16000Mouse(int type);
bool isMaxDPI6200Mouse(int type);
bool isOneStepDPIMouse(int type);
bool isDPIGearSwitchMouse(int type);
bool isLogoLightOnlyMouse(int type);
bool isColorIntrigueMouse(int type);
bool isOLEDMouse(int type);
bool isOLEDPictureMouse(int type);
bool isBatteryPowerUnfiltered(int type, int version);
bool isWirelessReceiverPid(USHORT pid);

// DPI rules.
int getMaxDPIGearByMouseType(int type);
int getDefaultDPIGearByMouseType(int type);
void getOneStepDPIRange(int type, int &min, int &max, int &step);
void getTwoStepDPIRange(int type, int &min, int &max, int &lowStep, int &highStep, int &threshold);
int adjustOneStepDPIValue(int value, int min, int max, int step);
int adjustTwoStepDPIValue(int value, int threshold, int min, int max, int lowStep, int highStep);
int getDefaultDPIValueByMouseType(int type, int level);

// Physical buttons of the model, ascending.
QList<KeyEnumList> getKeyEnumListByMouseType(int type);
