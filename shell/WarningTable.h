#pragma once

// What the warning dialog shows for each warning number. Texts are the untranslated sources;
// the dialog translates them in its own context ("WarningDialog").
struct WarningRow {
    // What the row changes beyond title, text and captions.
    enum Extra {
        None,
        NoLongerRemind,  // the "不再提示" check box
        WakeUpLink,      // the wake-up link when the device is a receiver
        WakeUpFailed,    // both buttons lower (y 163), link hidden
        Instructions,    // no title, a tall panel with left-aligned text
        SupportOnly,     // no closing button, only the support-site button
    };

    int type;
    const char *title;
    const char *text;
    const char *okCaption;      // nullptr: the OK button is hidden
    const char *cancelCaption;  // nullptr: Cancel hidden and OK centred (one-button layout)
    Extra extra;
    // Replaces `text` for the mouse types whose back and CPI keys switch macros (type 37).
    const char *heronFamilyText;
};

// The row of a warning number, or nullptr for a number without one (12, 13, 21, 42, 54 ...).
const WarningRow *findWarningRow(int type);
