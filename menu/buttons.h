// Which configured buttons are held right now, and the menus' one sound.
#pragma once

// Each non-null output receives whether the key bound to that button is down now; the
// bindings are read afresh from the settings file on every call.
void getButtonState(bool* activate, bool* select, bool* back, bool* up, bool* down, bool* left,
                    bool* right, bool* into);

void menuBeep();
