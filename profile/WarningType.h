#pragma once

// Numbers of the warnings every component raises and the one warning dialog shows. The
// numbers are what travels in signals (sig_ShowWarningDialog(int)), so they never change.
// Some have a look and a button action but nothing raises them; they stay, and so does the
// dialog's behaviour for them.
enum WarningType : int {
    Warning_FactoryReset = 0,
    Warning_NewSoftwareVersion = 1,          // automatic check; offers "不再提示"
    Warning_UploadAllConfigs = 2,
    Warning_Logout = 3,
    Warning_DownloadCloudConfigs = 4,
    Warning_RestoreDefault = 5,
    Warning_KeepOneLeftKey = 6,
    Warning_FirmwareUpdateFailed = 7,
    Warning_FirmwareUpdateSucceeded = 8,
    Warning_FirmwareDownloadFailed = 9,      // with a message: the firmware check failed
    Warning_LoginNeeded = 10,
    Warning_FirmwareUpToDate = 11,
    Warning_FirmwareDownloading = 12,        // progress panel
    Warning_FirmwareUpdating = 13,           // progress panel
    Warning_TooManyUpdates = 14,
    Warning_UploadTooLarge = 15,
    Warning_UploadFailed = 16,               // also with a message
    Warning_UploadSucceeded = 17,
    Warning_LoginExpired = 18,
    Warning_DownloadFailed = 19,             // also with a message
    Warning_MacroDownloadFailed = 20,
    Warning_DownloadSucceeded = 22,
    Warning_MacroDownloadSucceeded = 23,
    Warning_DeviceNotInserted = 24,
    Warning_FirmwareTooOld = 25,
    Warning_FirmwareTooOldLater = 26,
    Warning_MacroLengthLimit = 27,
    Warning_PasswordChanged = 28,
    Warning_MouseDataChangeFailed = 29,
    Warning_PairingSucceeded = 30,
    Warning_PairingFailed = 31,
    Warning_MouseCommunicationFailed = 32,   // offers the wake-up link for a receiver
    Warning_WakeUpFailed = 33,
    Warning_NewerFirmwareAvailable = 34,
    Warning_FirmwareUpdateOnSupportPage = 35,
    Warning_UpdateSucceededReplug = 36,
    Warning_MacroSwitchHint = 37,
    Warning_MouseConfigDiffers = 38,
    Warning_ConfirmFirmwareModel = 39,
    Warning_WirelessCannotUpdate = 40,
    Warning_UpdaterInstructions = 41,
    Warning_UpdaterRunning = 42,             // progress panel
    Warning_MacroNeedsPressedKey = 43,
    Warning_ReceiverMismatch = 44,           // no closing button
    Warning_RegisterSucceeded = 45,
    Warning_PasswordResetSucceeded = 46,
    Warning_RestartDriver = 47,
    Warning_FeatureNeedsNewFirmware = 48,
    Warning_NothingUploaded = 49,
    Warning_EmptySingleMacro = 50,
    Warning_EmptyListMacro = 51,
    Warning_NewSoftwareVersionAsked = 52,    // check asked by the user
    Warning_SoftwareUpToDate = 53,
    Warning_SoftwareCheckFailed = 54,        // with a message
    Warning_AlreadyRunning = 55,
    Warning_FirmwareRequired = 380,
};
