// Typed text from the input method: any bytes as UTF-8, converted to the
// KS X 1001 codes of the text box.
#include "foundation/platform/text_input.h"

#include <cstdint>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    std::string text((const char*)data, size);
    std::basic_string<int> codes;
    convertUtf8ToKsx(text.c_str(), codes);
    for (int code : codes)
        if (code < 0 || code > 0xFFFF)
            __builtin_trap();
    return 0;
}
