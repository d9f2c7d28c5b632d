#pragma once

// Sub-page of the main settings page; sig_SettingButtonBePressed carries it as an int.
enum SettingButtonType : int {
    SettingButtonDPI = 0,
    SettingButtonParameter = 1,
    SettingButtonOLED = 2,
};
