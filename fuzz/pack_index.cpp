// A pack file from outside: counts, offsets and names of its index.
#include "foundation/image/item_pack.h"
#include "fuzz/support/work_folder.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    enterFuzzWorkFolder();
    writeFuzzFile("PACK.DAT", data, size);
    ItemPack pack;
    if (openItemPackBy(&pack, "PACK.DAT") == ITEM_PACK_OK) {
        const char* names[] = {"BOX", "", "\xFF", "ZZZZ"};
        for (const char* name : names) {
            // The result goes to seekItemBy unchecked, so the answer for a name the pack lacks is
            // tried as well.
            int entry = findItemBy(&pack, name);
            if (FILE* file = seekItemBy(&pack, entry)) {
                // Reading one byte tries the offset the index gave; a short read is accepted.
                uint8_t byte;
                if (fread(&byte, 1, 1, file) != 1)
                    clearerr(file);
            }
        }
        for (int i = 0; i < pack.itemCount; i++)
            findItemBy(&pack, pack.itemBuffer[i].name);
    }
    // Reached after a refused open too.
    closeItemPack(&pack);
    return 0;
}
