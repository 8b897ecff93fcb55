#pragma once

// The cheat code `index` 0..4 in the current language; empty for another
// language or index.
const char* cheatCodeTextBy(int index);
