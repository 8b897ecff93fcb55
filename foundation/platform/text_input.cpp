/*
 * Switches SDL text input on and off and converts its UTF-8 text to character codes. The `active`
 * flag records the request even when SDL video is not running, in which case SDL itself is not
 * called.
 */
#include "foundation/platform/text_input.h"

#include <SDL2/SDL.h>
#include <cstring>
#include <iconv.h>

static bool active;

void startTextInput()
{
    active = true;
    if (SDL_WasInit(SDL_INIT_VIDEO))
        SDL_StartTextInput();
}

void stopTextInput()
{
    active = false;
    if (SDL_WasInit(SDL_INIT_VIDEO))
        SDL_StopTextInput();
}

bool textInputActive()
{
    return active;
}

static int utf8Length(unsigned char lead)
{
    if (lead < 0x80)
        return 1;
    if ((lead & 0xE0) == 0xC0)
        return 2;
    if ((lead & 0xF0) == 0xE0)
        return 3;
    if ((lead & 0xF8) == 0xF0)
        return 4;
    return 0;
}

// One character at a time, so that a character without a KS X 1001 form
// drops alone.
void convertUtf8ToKsx(const char* utf8, std::basic_string<int>& codes)
{
    iconv_t converter = iconv_open("EUC-KR", "UTF-8");
    if (converter == (iconv_t)-1)
        return;
    size_t length = strlen(utf8);
    size_t pos = 0;
    while (pos < length) {
        int n = utf8Length((unsigned char)utf8[pos]);
        // A stray byte or a character cut off by the end of the text is skipped byte by byte,
        // which also keeps the copy below inside the string.
        if (n == 0 || pos + n > length) {
            pos++;
            continue;
        }
        char in[4];
        memcpy(in, utf8 + pos, n);
        char out[4];
        char* inPtr = in;
        char* outPtr = out;
        size_t inLeft = n, outLeft = sizeof(out);
        // Resets the converter, so a failed character leaves no state behind for the next.
        iconv(converter, nullptr, nullptr, nullptr, nullptr);
        size_t done = iconv(converter, &inPtr, &inLeft, &outPtr, &outLeft);
        size_t produced = sizeof(out) - outLeft;
        if (done != (size_t)-1 && inLeft == 0) {
            // The bytes EA B0 80 (U+AC00) convert to B0 A1, giving 0xB0A1 = 45217.
            if (produced == 1)
                codes.push_back((unsigned char)out[0]);
            else if (produced == 2)
                codes.push_back((unsigned char)out[0] * 256 + (unsigned char)out[1]);
        }
        pos += n;
    }
    iconv_close(converter);
}
