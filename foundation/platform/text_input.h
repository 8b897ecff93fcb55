#pragma once

#include <string>

// Typed text for the text-entry box: SDL text input, converted to KS X 1001.
// While it runs, each typed character is posted as WM_CHAR with its code
// (one byte, or lead byte x 256 + trail byte); characters without a KS X 1001
// form are dropped.
void startTextInput();
void stopTextInput();
bool textInputActive();

// Appends the KS X 1001 codes of a UTF-8 text to `codes`, dropping what has
// no KS X 1001 form.
void convertUtf8ToKsx(const char* utf8, std::basic_string<int>& codes);
