#pragma once

// Key codes: the keyboard's scan codes 0..255, and 250..254 for the mouse
// buttons and the wheel. The configuration names keys by `keyNameTable`.

enum { KEY_CODE_COUNT = 256 };

extern const char* const keyNameTable[KEY_CODE_COUNT];

// The key-code constants the screens and the game use; 0 (`keyNone`) is an
// unbound key. Filled by `initKeyCodes` from the names.
extern int keyNone;
extern int keyEscape, keyEsc, key1, key2, key3, key4, key5, key6, key7, key8, key9, key0, keyMinus, keyEquals,
    keyBackspace, keyTab, keyQ, keyW, keyE, keyR, keyT, keyY, keyU, keyI, keyO, keyP, keyLeftBracket,
    keyRightBracket, keyEnter, keyReturn, keyLeftControl, keyA, keyS, keyD, keyF, keyG, keyH, keyJ, keyK, keyL,
    keySemicolon, keyApostrophe, keyGrave, keyLeftShift, keyBackslash, keyZ, keyZ2, keyX, keyC, keyV, keyB, keyN,
    keyM, keyComma, keyPeriod, keySlash, keyRightShift, keyMultiply, keyLeftAlt, keySpacebar, keyCapsLock, keyF1,
    keyF2, keyF3, keyF4, keyF5, keyF6, keyF7, keyF8, keyF9, keyF10, keyNumLock, keyScrollLock, keyNum7, keyNum8,
    keyNum9, keyNumMinus, keyNum4, keyNum5, keyNum6, keyNumAdd, keyNum1, keyNum2, keyNum3, keyNum0, keyNumDecimal,
    keyF11, keyF12, keyNumEnter, keyRightControl, keyNumComma, keyNumDivide, keySysRq, keyRightAlt, keyHome,
    keyHome2, keyUp, keyPgUp, keyPgUp2, keyLeft, keyRight, keyEnd, keyEnd2, keyDown, keyPgDn, keyPgDn2, keyInsert,
    keyInsert2, keyDelete, keyDelete2, keyLeftWin, keyRightWin, keyApps, keyLeftButton, keyRightButton,
    keyMiddleButton, keyWheelUp, keyWheelDown;

void initKeyCodes();
int findKeyCodeBy(const char* name); // the code of a name, 0 when none has it
