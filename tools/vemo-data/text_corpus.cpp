/*
 * Writes byte strings as seed files for two text corpora: text_layout gets KS X 1001 text with $[
 * escapes and | marks, ksx_text gets UTF-8 as typed. Both writers go through writeTextSeed and
 * stop at the first file that fails.
 */
#include "tools/vemo-data/registry.h"

#include <cstdio>
#include <string>

static bool writeTextSeed(const std::string& folder, const char* name, const std::string& text)
{
    std::string path = folder + "/" + name;
    FILE* file = fopen(path.c_str(), "wb");
    if (!file)
        return false;
    // fclose stands first in the return so that the file is closed even after a short write; its
    // result counts too, since buffered data may fail to reach the disk only then.
    bool written = fwrite(text.data(), 1, text.size(), file) == text.size();
    return fclose(file) == 0 && written;
}

static bool writeTextSeeds(const std::string& folder)
{
    return writeTextSeed(folder, "latin", "Pilot ready|Frag limit 20\r\nTime") &&
           writeTextSeed(folder, "korean", "\xB0\xA1\xB3\xAA \xA4\xA1\xA4\xC8 \xA1\xA1\xCA\xA1 A") &&
           writeTextSeed(folder, "escapes", "$[1abR$[6abM$[9abX$[") &&
           writeTextSeed(folder, "lead_at_end", "AB\xB0") &&
           writeTextSeed(folder, "escape_then_hangul", "$[2ab\xB0\xA1") &&
           writeTextSeed(folder, "long", std::string(300, 'W') + "|" + std::string(200, '\xB0'));
}

static FuzzCorpus textCorpus("text_layout", writeTextSeeds);

// Typed UTF-8: Hangul, Latin, a character with no KS X 1001 form, a cut
// sequence and bytes that are no UTF-8.
static bool writeTypedSeeds(const std::string& folder)
{
    // The literal before "B" is split because B is a hex digit and would otherwise be read as part
    // of the \x80 escape.
    return writeTextSeed(folder, "korean", "\xED\x8C\x8C\xEC\x9D\xBC\xEB\x9F\xBF Ace") &&
           writeTextSeed(folder, "no_form", "A\xF0\x9F\x98\x80" "B") && writeTextSeed(folder, "cut", "\xED\x8C") &&
           writeTextSeed(folder, "not_utf8", "\xFF\xFE\xC0\xAF");
}

static FuzzCorpus typedCorpus("ksx_text", writeTypedSeeds);
