/*
 * Ties key names to key codes through one table whose index is the code. initKeyCodes looks up the
 * name bound to each global with findKeyCodeBy and stores the index it gets, so a code is fixed in
 * one place only, by its position in the table. The globals are zero until that call, and zero
 * also stands for an unbound key, so it has to run before other code compares against them. A name
 * the table lacks gives zero as well, without any error.
 */
#include "foundation/platform/key_codes.h"

#include <cstring>

// The position is the code, so an entry must not move, and a code without a key keeps a " " to
// hold its place. With eight names to a row, ENTER in row 3, column 4 (both counted from 0) is 3 *
// 8 + 4 = 28. The last row starts at 248, which puts LEFT-BUTTON at 250 and WHEEL-DOWN at 254. The
// list has to fill the array: entries left out at the end would be null pointers, which the strcmp
// in findKeyCodeBy cannot take.
const char* const keyNameTable[KEY_CODE_COUNT] = {
    " ", "ESCAPE", "1", "2", "3", "4", "5", "6",
    "7", "8", "9", "0", "-", "=", "BACKSPACE", "TAB",
    "Q", "W", "E", "R", "T", "Y", "U", "I",
    "O", "P", "[", "]", "ENTER", "LEFT-CONTROL", "A", "S",
    "D", "F", "G", "H", "J", "K", "L", ";",
    "'", "`", "LEFT-SHIFT", "\\", "Z", "X", "C", "V",
    "B", "N", "M", ",", ".", "/", "RIGHT-SHIFT", "*",
    "LEFT-ALT", "SPACEBAR", "CAPS-LOCK", "F1", "F2", "F3", "F4", "F5",
    "F6", "F7", "F8", "F9", "F10", "NUM-LOCK", "SCROLL-LOCK", "NUM-7",
    "NUM-8", "NUM-9", "NUM-MINUS", "NUM-4", "NUM-5", "NUM-6", "NUM-ADD", "NUM-1",
    "NUM-2", "NUM-3", "NUM-0", "NUM-DECIMAL", " ", " ", " ", "F11",
    "F12", " ", " ", " ", " ", " ", " ", " ",
    " ", " ", " ", " ", " ", " ", " ", " ",
    " ", " ", " ", " ", " ", " ", " ", " ",
    " ", " ", " ", " ", " ", " ", " ", " ",
    " ", " ", " ", " ", " ", " ", " ", " ",
    " ", " ", " ", " ", " ", " ", " ", " ",
    " ", " ", " ", " ", " ", " ", " ", " ",
    " ", " ", " ", " ", " ", " ", " ", " ",
    " ", " ", " ", " ", "NUM-ENTER", "RIGHT-CONTROL", " ", " ",
    " ", " ", " ", " ", " ", " ", " ", " ",
    " ", " ", " ", " ", " ", " ", " ", " ",
    " ", " ", " ", "NUM-COMMA", " ", "NUM-DIVIDE", " ", "SYSRQ",
    "RIGHT-ALT", " ", " ", " ", " ", " ", " ", " ",
    " ", " ", " ", " ", " ", " ", " ", "HOME",
    "UP", "PGUP", " ", "LEFT", " ", "RIGHT", " ", "END",
    "DOWN", "PGDN", "INSERT", "DELETE", " ", " ", " ", " ",
    " ", " ", " ", "LEFT-WIN", "RIGHT-WIN", "APPS", " ", " ",
    " ", " ", " ", " ", " ", " ", " ", " ",
    " ", " ", " ", " ", " ", " ", " ", " ",
    " ", " ", " ", " ", " ", " ", " ", " ",
    " ", " ", "LEFT-BUTTON", "RIGHT-BUTTON", "MIDDLE-BUTTON", "WHEEL-UP", "WHEEL-DOWN", " ",
};

int keyNone = 0;
// Some keys have two constants, such as keyEscape and keyEsc or keyEnter and keyReturn; both are
// bound to the same name and get the same code. A constant added here stays 0 until it also has a
// line in the bindings of initKeyCodes.
int keyEscape, keyEsc, key1, key2, key3, key4, key5, key6;
int key7, key8, key9, key0, keyMinus, keyEquals, keyBackspace, keyTab;
int keyQ, keyW, keyE, keyR, keyT, keyY, keyU, keyI;
int keyO, keyP, keyLeftBracket, keyRightBracket, keyEnter, keyReturn, keyLeftControl, keyA;
int keyS, keyD, keyF, keyG, keyH, keyJ, keyK, keyL;
int keySemicolon, keyApostrophe, keyGrave, keyLeftShift, keyBackslash, keyZ, keyZ2, keyX;
int keyC, keyV, keyB, keyN, keyM, keyComma, keyPeriod, keySlash;
int keyRightShift, keyMultiply, keyLeftAlt, keySpacebar, keyCapsLock, keyF1, keyF2, keyF3;
int keyF4, keyF5, keyF6, keyF7, keyF8, keyF9, keyF10, keyNumLock;
int keyScrollLock, keyNum7, keyNum8, keyNum9, keyNumMinus, keyNum4, keyNum5, keyNum6;
int keyNumAdd, keyNum1, keyNum2, keyNum3, keyNum0, keyNumDecimal, keyF11, keyF12;
int keyNumEnter, keyRightControl, keyNumComma, keyNumDivide, keySysRq, keyRightAlt, keyHome, keyHome2;
int keyUp, keyPgUp, keyPgUp2, keyLeft, keyRight, keyEnd, keyEnd2, keyDown;
int keyPgDn, keyPgDn2, keyInsert, keyInsert2, keyDelete, keyDelete2, keyLeftWin, keyRightWin;
int keyApps, keyLeftButton, keyRightButton, keyMiddleButton, keyWheelUp, keyWheelDown;

// An exact, case-sensitive search from code 0 upwards: "TAB" gives 15, "Tab" gives 0. If a name
// stood in the table twice, the lower code would win.
int findKeyCodeBy(const char* name)
{
    // A single space is the filler of codes without a key, not the space bar, which is SPACEBAR at
    // 57.
    if (!name || !*name || !strcmp(name, " "))
        return 0;
    for (int code = 0; code < KEY_CODE_COUNT; code++)
        if (!strcmp(keyNameTable[code], name))
            return code;
    // An unknown name ends up equal to keyNone, so callers cannot tell a misspelled name from an
    // unbound key.
    return 0;
}

// A second call gives the same values, since the table is constant, and overwrites whatever was
// stored in the globals in between.
void initKeyCodes()
{
    struct Binding {
        int* constant;
        const char* name;
    };
    // Each name must match its table entry to the letter, so respelling one in the table means
    // respelling it here, or its constant silently becomes 0.
    static const Binding bindings[] = {
        {&keyEscape, "ESCAPE"},
        {&keyEsc, "ESCAPE"},
        {&key1, "1"},
        {&key2, "2"},
        {&key3, "3"},
        {&key4, "4"},
        {&key5, "5"},
        {&key6, "6"},
        {&key7, "7"},
        {&key8, "8"},
        {&key9, "9"},
        {&key0, "0"},
        {&keyMinus, "-"},
        {&keyEquals, "="},
        {&keyBackspace, "BACKSPACE"},
        {&keyTab, "TAB"},
        {&keyQ, "Q"},
        {&keyW, "W"},
        {&keyE, "E"},
        {&keyR, "R"},
        {&keyT, "T"},
        {&keyY, "Y"},
        {&keyU, "U"},
        {&keyI, "I"},
        {&keyO, "O"},
        {&keyP, "P"},
        {&keyLeftBracket, "["},
        {&keyRightBracket, "]"},
        {&keyEnter, "ENTER"},
        {&keyReturn, "ENTER"},
        {&keyLeftControl, "LEFT-CONTROL"},
        {&keyA, "A"},
        {&keyS, "S"},
        {&keyD, "D"},
        {&keyF, "F"},
        {&keyG, "G"},
        {&keyH, "H"},
        {&keyJ, "J"},
        {&keyK, "K"},
        {&keyL, "L"},
        {&keySemicolon, ";"},
        {&keyApostrophe, "'"},
        {&keyGrave, "`"},
        {&keyLeftShift, "LEFT-SHIFT"},
        {&keyBackslash, "\\"},
        {&keyZ, "Z"},
        {&keyZ2, "Z"},
        {&keyX, "X"},
        {&keyC, "C"},
        {&keyV, "V"},
        {&keyB, "B"},
        {&keyN, "N"},
        {&keyM, "M"},
        {&keyComma, ","},
        {&keyPeriod, "."},
        {&keySlash, "/"},
        {&keyRightShift, "RIGHT-SHIFT"},
        {&keyMultiply, "*"},
        {&keyLeftAlt, "LEFT-ALT"},
        {&keySpacebar, "SPACEBAR"},
        {&keyCapsLock, "CAPS-LOCK"},
        {&keyF1, "F1"},
        {&keyF2, "F2"},
        {&keyF3, "F3"},
        {&keyF4, "F4"},
        {&keyF5, "F5"},
        {&keyF6, "F6"},
        {&keyF7, "F7"},
        {&keyF8, "F8"},
        {&keyF9, "F9"},
        {&keyF10, "F10"},
        {&keyNumLock, "NUM-LOCK"},
        {&keyScrollLock, "SCROLL-LOCK"},
        {&keyNum7, "NUM-7"},
        {&keyNum8, "NUM-8"},
        {&keyNum9, "NUM-9"},
        {&keyNumMinus, "NUM-MINUS"},
        {&keyNum4, "NUM-4"},
        {&keyNum5, "NUM-5"},
        {&keyNum6, "NUM-6"},
        {&keyNumAdd, "NUM-ADD"},
        {&keyNum1, "NUM-1"},
        {&keyNum2, "NUM-2"},
        {&keyNum3, "NUM-3"},
        {&keyNum0, "NUM-0"},
        {&keyNumDecimal, "NUM-DECIMAL"},
        {&keyF11, "F11"},
        {&keyF12, "F12"},
        {&keyNumEnter, "NUM-ENTER"},
        {&keyRightControl, "RIGHT-CONTROL"},
        {&keyNumComma, "NUM-COMMA"},
        {&keyNumDivide, "NUM-DIVIDE"},
        {&keySysRq, "SYSRQ"},
        {&keyRightAlt, "RIGHT-ALT"},
        {&keyHome, "HOME"},
        {&keyHome2, "HOME"},
        {&keyUp, "UP"},
        {&keyPgUp, "PGUP"},
        {&keyPgUp2, "PGUP"},
        {&keyLeft, "LEFT"},
        {&keyRight, "RIGHT"},
        {&keyEnd, "END"},
        {&keyEnd2, "END"},
        {&keyDown, "DOWN"},
        {&keyPgDn, "PGDN"},
        {&keyPgDn2, "PGDN"},
        {&keyInsert, "INSERT"},
        {&keyInsert2, "INSERT"},
        {&keyDelete, "DELETE"},
        {&keyDelete2, "DELETE"},
        {&keyLeftWin, "LEFT-WIN"},
        {&keyRightWin, "RIGHT-WIN"},
        {&keyApps, "APPS"},
        {&keyLeftButton, "LEFT-BUTTON"},
        {&keyRightButton, "RIGHT-BUTTON"},
        {&keyMiddleButton, "MIDDLE-BUTTON"},
        {&keyWheelUp, "WHEEL-UP"},
        {&keyWheelDown, "WHEEL-DOWN"},
    };
    // keyNone has no name to look up, so it is set apart from the bindings.
    keyNone = 0;
    // Each lookup walks the table from its start, up to 256 comparisons, which suits a call at
    // start-up rather than one per frame.
    for (const Binding& b : bindings)
        *b.constant = findKeyCodeBy(b.name);
}
