#pragma once

// The pictures and style sheets of the macro library live in a static library, whose
// resource table the linker keeps only when something asks for it. Every component that
// shows them calls this first; repeated calls cost nothing.
void initMacroResources();

class QWidget;

// Gives a tree or menu the library's style sheet; false when the sheet cannot be read.
bool loadMacroTreeStyleSheet(QWidget *widget);
