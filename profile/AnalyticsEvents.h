#pragma once

#include <QString>

// Texts usage events are built from: categories, actions, labels and screen names.
// A text ending in "_" is a prefix the caller completes with a name or a number.

extern const QString GA_UIEvent;                 // category of user-interface events
extern const QString GA_OperationEvent;          // category of operation events
extern const QString GA_MainSettings;
extern const QString GA_LightSettings;
extern const QString GA_ScreenSettings;
extern const QString GA_DrawOperation;
extern const QString GA_Mouse;
extern const QString GA_Computer;
extern const QString GA_Cloud;
extern const QString GA_Macro;
extern const QString GA_User;
extern const QString GA_Normal;
extern const QString GA_MatchCode;
extern const QString GA_Button;
extern const QString GA_Key;
extern const QString GA_Coordinate;
extern const QString GA_Delay;
extern const QString GA_ChangeCPI_;
extern const QString GA_ChangeCPI_CheckBox;
extern const QString GA_ChangeCPI_Slider;
extern const QString GA_ChangeCPI_SpinBox;
extern const QString GA_ChangeUSBReportRate;
extern const QString GA_ChangePointerSpeed;
extern const QString GA_ChangeWheelSpeed;
extern const QString GA_ChangeColor;
extern const QString GA_ChangeLightMode;
extern const QString GA_ChangeSteadyLightBrightness;
extern const QString GA_ChangeBreathSpeed;
extern const QString GA_ChangeKey;
extern const QString GA_ChangeKey_BasicFunction;
extern const QString GA_ChangeKey_Macro;
extern const QString GA_ChangeKey_NormalKey;
extern const QString GA_AddMacroEvent_;
extern const QString GA_ModifyMacroEvent_;
extern const QString GA_ChooseMacroPlayType;
extern const QString GA_Login;
extern const QString GA_Register;
extern const QString GA_ChangePassword;
extern const QString GA_SendVerifyCodeToEmail;
extern const QString GA_VerifyFindPassword;
extern const QString GA_Success;
extern const QString GA_Failure;
extern const QString GA_Warning_;                // followed by the warning number
extern const QString GA_Empty;

// File name of the per-model firmware updater looked for among running processes.
extern const QString TovikUpdaterProgramName;
