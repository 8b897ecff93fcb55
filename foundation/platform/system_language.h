#pragma once

// The system's default language id from the locale: 0x412 (Korean) when
// LC_ALL, LC_MESSAGES or LANG (the first that is set) starts with "ko",
// else 0x409.
int getSystemDefaultLangId();
