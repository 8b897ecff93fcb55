/*
 * Keeps a pool of named images, all of one width and height, and shows them through a limited ring
 * of OpenGL textures. initBy has to run first, with a GL context current; it opens the image pack
 * in pack mode and builds the ring of slots. getIdBy turns a name into an object index, and
 * activateBy binds that object's texture, loading it first when it holds no slot. A load runs
 * bindBy, recolorBy and uploadBy over the shared buffers image, alphaImage and colorMask, so one
 * load has to finish before the next begins.
 */
#include "foundation/image/texture.h"

#include "foundation/image/bmp_rgb_file.h"
#include "foundation/image/ptx_decoder.h"
#include "foundation/math/packed_color.h"
#include "foundation/platform/byte_io.h"
#include "foundation/platform/data_path.h"
#include "foundation/platform/error_reporter.h"
#include "foundation/platform/file_utils.h"

#include <GL/gl.h>
#include <GL/glu.h>
#include <cstring>
#include <memory>
#include <new>

static ErrorReporter errorReporter("class Texture");

// makePath gets a bare pointer and writes up to this many bytes, so the path buffers passed to it
// must have this size.
enum { PATH_SIZE = 512 };

// One flag for all pools: the decoder is prepared once, on the first PTX load. A pool that reads
// only BMP files does not trigger it.
static int ptxReady = 0;

static void preparePtx()
{
    if (!ptxReady) {
        ptxInit();
        ptxReady = 1;
    }
}

// Compares the end of the name, case-sensitively. "FIRE_ANI2" ends in "_ANI2" and gives 3; "_ANI"
// and "_ANI0" both give 1; a name with none of the endings, such as "FIRE_ANI4", gives 0. No
// ending is the tail of another, so the order of the table does not matter.
int getTextureAnimationKindBy(const char* name)
{
    static const struct {
        const char* suffix;
        int kind;
    } kinds[] = {{"_ANI", 1}, {"_ANI0", 1}, {"_ANI1", 2}, {"_ANI2", 3}, {"_ANI3", 4}};
    size_t length = strlen(name);
    for (const auto& k : kinds) {
        size_t n = strlen(k.suffix);
        if (length >= n && !strcmp(name + length - n, k.suffix))
            return k.kind;
    }
    return 0;
}

Texture::Texture()
{
    // The destructor closes the pack and frees the slots even if initBy was not called, so both
    // need defined values from here on.
    initialized = 0;
    baseDirectory[0] = 0;
    memset(&pack, 0, sizeof(pack));
    fileMode = TEXTURE_FILE_PACK;
    width = height = 0;
    mipMap = linear = 0;
    objectCount = 0;
    slotArray = nullptr;
    slotCount = 0;
    head = nullptr;
    uploadCount = 0;
}

Texture::~Texture()
{
    closeItemPack(&pack);
    delete[] slotArray;
}

// The result is either a literal or `scratch` itself, so `scratch` has to live as long as the name
// is used. 256 × 128 gives "Image4"; a size outside the table, say 128 × 32, gives "Image128x32".
static const char* packNameBy(int width, int height, char* scratch, size_t size)
{
    static const struct {
        int width, height;
        const char* name;
    } packs[] = {{64, 64, "Image0"},   {128, 64, "Image1"},  {256, 64, "Image2"},
                 {128, 128, "Image3"}, {256, 128, "Image4"}, {256, 256, "Image5"}};
    for (const auto& p : packs)
        if (p.width == width && p.height == height)
            return p.name;
    snprintf(scratch, size, "Image%dx%d", width, height);
    return scratch;
}

void Texture::initBy(const char* directory, int requestedSlots, int mode, int w, int h, int linearFlag,
                     int mipMapFlag)
{
    if (initialized)
        errorReporter.reportTerminationBy("duplicate initialization - init()");
    baseDirectory[0] = 0;
    // A null directory or "." leaves the base empty, and paths are then built relative, as
    // "Data\Image0.dat".
    if (directory && strcmp(directory, ".")) {
        snprintf(baseDirectory, sizeof(baseDirectory), "%s", directory);
        normalizeNameBy(baseDirectory);
    }
    fileMode = mode;
    width = w;
    height = h;
    linear = linearFlag;
    mipMap = mipMapFlag;
    // The work buffers hold one 256x256 RGBA image; a larger pool could not load.
    if (w <= 0 || h <= 0 || (long)w * h * 4 > TEXTURE_BUFFER_SIZE)
        errorReporter.reportTerminationBy("invalid texture size(%dx%d)-initBy()", w, h);

    if (fileMode == TEXTURE_FILE_PACK) {
        char scratch[32];
        char path[PATH_SIZE];
        const char* name = packNameBy(w, h, scratch, sizeof(scratch));
        if (baseDirectory[0])
            snprintf(path, sizeof(path), "%s\\Data\\%s.dat", baseDirectory, name);
        else
            snprintf(path, sizeof(path), "Data\\%s.dat", name);
        ItemPackResult result = openItemPackBy(&pack, path);
        if (result == ITEM_PACK_NO_MEMORY)
            errorReporter.reportTerminationBy("insufficient memory for itemBuffer(%d)-initBy()", pack.itemCount);
        if (result != ITEM_PACK_OK)
            errorReporter.reportTerminationBy("can't open file(%s) - initBy()", path);
    }

    // More slots than objects could not be filled, so the request is capped at the object limit.
    slotCount = requestedSlots < TEXTURE_OBJECT_COUNT ? requestedSlots : TEXTURE_OBJECT_COUNT;
    if (slotCount < 1)
        slotCount = 1;
    slotArray = new (std::nothrow) TextureSlot[slotCount];
    if (!slotArray)
        errorReporter.reportTerminationBy("insufficient memory for slotArray(%d)-initBy()", slotCount);
    for (int i = 0; i < slotCount; i++) {
        TextureSlot* slot = &slotArray[i];
        slot->index = i;
        slot->object = -1;
        slot->opaque = 0;
        glGenTextures(1, &slot->glName);
        // The slots form a closed ring. With 4 slots, slot 3 is followed by 0, and slot 0 is
        // preceded by (0 + 4 − 1) % 4 = 3, so relinking in activateBy needs no end cases.
        slot->next = &slotArray[(i + 1) % slotCount];
        slot->previous = &slotArray[(i + slotCount - 1) % slotCount];
    }
    head = &slotArray[0];
    uploadCount = 0;
    initialized = 1;
}

int Texture::findItemBy(const char* name) const
{
    // The :: picks the global function; without it the member would hide it.
    return ::findItemBy(&pack, name);
}

// For items that must exist: a missing one is a fatal report, so optional images are looked up
// with findItemBy first. The file is left positioned at the item, and callers here do not close
// it.
FILE* Texture::getItemFileBy(const char* name)
{
    int entry = findItemBy(name);
    if (entry < 0)
        errorReporter.reportTerminationBy("can't find item(%s) - getItemFileBy()", name);
    FILE* file = seekItemBy(&pack, entry);
    if (!file)
        errorReporter.reportTerminationBy("can't find item(%s) - getItemFileBy()", name);
    return file;
}

// False when the path would not fit; such a file cannot exist for the pool.
bool Texture::makePath(char* path, const char* imageName, const char* suffix) const
{
    int length;
    if (baseDirectory[0])
        length = snprintf(path, PATH_SIZE, "%s\\%s%s", baseDirectory, imageName, suffix);
    else
        length = snprintf(path, PATH_SIZE, "%s%s", imageName, suffix);
    // snprintf returns the length the whole text needs, without the terminator: 511 still fits,
    // 512 means the path was cut.
    return length < PATH_SIZE;
}

// Width and height of a PTX header, type too; false on a short header.
static bool readPtxHeader(FILE* file, int* w, int* h, int* type)
{
    uint8_t bytes[PTX_HEADER_SIZE];
    // An image in a pack does not start at offset 0, so the position is saved and restored; the
    // decoder then reads the same header again. On a short header the outputs are left as they
    // were.
    long start = ftell(file);
    bool ok = fread(bytes, 1, sizeof(bytes), file) == sizeof(bytes);
    fseek(file, start, SEEK_SET);
    if (!ok)
        return false;
    ByteReader reader(bytes, sizeof(bytes));
    // The header stores width and height in blocks of 8 pixels: a stored 32 means 256.
    reader.skip(6);
    *w = reader.i16() * 8;
    *h = reader.i16() * 8;
    *type = reader.i16();
    return true;
}

int Texture::textureFileExist(const char* imageName)
{
    char path[PATH_SIZE];
    switch (fileMode) {
    case TEXTURE_FILE_PACK:
        // Only the name is checked in a pack; a wrong size shows up later, as a fatal report in
        // decodePoolImage.
        return makePath(path, imageName, "") && findItemBy(path) >= 0;
    case TEXTURE_FILE_BMP: {
        BMPRGBFile bmp;
        if (!makePath(path, imageName, ".BMP") || !bmp.initBy(path))
            return 0;
        // An image of another size counts as absent, so getIdBy answers −1 instead of failing at
        // load time.
        int fits = bmp.imageWidth == width && bmp.imageHeight == height;
        bmp.close();
        return fits;
    }
    case TEXTURE_FILE_RAW: {
        // A .RAW file holds a single PTX image, so it is measured by the same header as a pack
        // item.
        FILE* file = makePath(path, imageName, ".RAW") ? openDataFile(path, "rb") : nullptr;
        if (!file)
            return 0;
        int w, h, type;
        int fits = readPtxHeader(file, &w, &h, &type) && w == width && h == height;
        fclose(file);
        return fits;
    }
    }
    errorReporter.reportTerminationBy("invalid file format(%s)-textureFileExist()", imageName);
}

static const float noColors[6] = {0, 0, 0, 0, 0, 0};

static bool sameColors(const float* a, const float* b)
{
    for (int i = 0; i < 6; i++)
        if (a[i] != b[i])
            return false;
    return true;
}

// A request for a known object with other flags or colours: a recolour
// request recolours it, a plain one brings back the plain image.
void Texture::restyleBy(int object, int flags, const float colors[6])
{
    TextureObject* o = &objects[object];
    // Has to be read before the flags are replaced below: it tells whether the texture now in the
    // slot carries a recolour.
    int wasRecolored = o->flags & TEXTURE_RECOLOR;
    o->flags = flags;
    if (flags & TEXTURE_RECOLOR) {
        // setColorBy sees no change when only the flag is new.
        if (!wasRecolored && sameColors(o->colors, colors) && o->slot >= 0)
            refreshBy(object, 1);
        else
            setColorBy(object, colors);
        return;
    }
    // recolorBy ignores these while the flag is clear, but storing them lets the next identical
    // getIdBy match and skip the restyle.
    memcpy(o->colors, colors, sizeof(o->colors));
    if (wasRecolored && o->slot >= 0)
        refreshBy(object, 0);
}

// Returns the object's index, or −1 for an empty name or an image that textureFileExist rejects. A
// name already known gives the same index again, and its one object takes the flags and colours of
// the latest request. Text after a '*' belongs to the object name but not to the image name:
// "ROCK*1" and "ROCK*2" both load ROCK, yet keep separate flags and colours.
int Texture::getIdBy(const char* name, int flags, const float colors[6])
{
    if (!colors)
        colors = noColors;
    char objectName[TEXTURE_NAME_SIZE];
    snprintf(objectName, sizeof(objectName), "%s", name ? name : "");
    normalizeNameBy(objectName);
    if (!objectName[0])
        return -1;
    for (int i = 0; i < objectCount; i++) {
        TextureObject* object = &objects[i];
        if (strcmp(object->name, objectName))
            continue;
        if (object->flags != flags || !sameColors(object->colors, colors))
            restyleBy(i, flags, colors);
        return i;
    }
    char imageName[TEXTURE_NAME_SIZE];
    strcpy(imageName, objectName);
    if (char* star = strchr(imageName, '*'))
        *star = 0;
    if (!textureFileExist(imageName))
        return -1;
    if (objectCount >= TEXTURE_OBJECT_COUNT)
        errorReporter.reportTerminationBy("[%dx%d] object buffer overflow(%d) - getIdBy()", width, height,
                                          TEXTURE_OBJECT_COUNT);
    int index = objectCount++;
    TextureObject* object = &objects[index];
    memcpy(object->name, objectName, sizeof(object->name));
    object->slot = -1;
    object->flags = flags;
    memcpy(object->colors, colors, sizeof(object->colors));
    object->animationKind = getTextureAnimationKindBy(objectName);
    // Loads early only while slots are plentiful: with 4 slots the first three objects are loaded
    // at once, and the fourth waits for activateBy. This also leaves the new texture bound.
    if (objectCount < slotCount)
        activateBy(index);
    return index;
}

// Decodes the PTX image at the file's position into `buffer`, after checking
// on its header that it is a four-channel image of exactly the pool's size:
// the decoder itself writes whatever size the file claims.
static void decodePoolImage(FILE* file, unsigned char* buffer, int poolWidth, int poolHeight)
{
    // Zeros, so that a header too short to read is reported as size 0x0.
    int w = 0, h = 0, type = 0;
    if (!readPtxHeader(file, &w, &h, &type) || w != poolWidth || h != poolHeight)
        errorReporter.reportTerminationBy("mismatching image size(%dx%d/%dx%d)-bindBy()", poolWidth, poolHeight, w, h);
    if (type != PTX_TYPE_RGBA)
        errorReporter.reportTerminationBy("mismatching image type(%d/%d)-bindBy()", PTX_TYPE_RGBA, type);
    int kind, decodedWidth, decodedHeight;
    ptxLoadFromFile(file, buffer, &kind, &decodedWidth, &decodedHeight);
}

// One image of the object (the main image, or a companion by its suffix) into
// `buffer`; false when an optional companion does not exist.
bool Texture::loadImageBy(const char* imageName, const char* suffix, unsigned char* buffer, int required)
{
    char name[TEXTURE_NAME_SIZE + 8];
    char path[PATH_SIZE];
    snprintf(name, sizeof(name), "%s%s", imageName, suffix); // suffixes are at most "_ALPHA"
    if (fileMode == TEXTURE_FILE_PACK) {
        makePath(path, name, "");
        // Asked first because getItemFileBy treats a missing item as fatal.
        if (!required && findItemBy(path) < 0)
            return false;
        preparePtx();
        decodePoolImage(getItemFileBy(path), buffer, width, height);
        return true;
    }
    if (fileMode == TEXTURE_FILE_BMP) {
        makePath(path, name, ".BMP");
        BMPRGBFile bmp;
        if (!bmp.initBy(path)) {
            if (required)
                errorReporter.reportTerminationBy("can't open file %s-bindBy()", path);
            return false;
        }
        bmp.copyTo(buffer, width, height, 4, 0, 0, 0, 0, width, height, 0);
        bmp.close();
        return true;
    }
    makePath(path, name, ".RAW");
    FILE* file = openDataFile(path, "rb");
    if (!file) {
        if (required)
            errorReporter.reportTerminationBy("can't open file %s-bindBy()", path);
        return false;
    }
    // Closed on every way out, a fatal report that a test returns from too.
    std::unique_ptr<FILE, int (*)(FILE*)> closing(file, fclose);
    preparePtx();
    decodePoolImage(file, buffer, width, height);
    return true;
}

// Fills the shared buffers with the object's plain image and its mask; recolorBy and uploadBy work
// on what is left there, so they must follow before another bindBy.
void Texture::bindBy(int object)
{
    char imageName[TEXTURE_NAME_SIZE];
    strcpy(imageName, objects[object].name);
    if (char* star = strchr(imageName, '*'))
        *star = 0;
    loadImageBy(imageName, "", image, 1);
    int hasAlpha = loadImageBy(imageName, "_ALPHA", alphaImage, 0);
    int hasMask = loadImageBy(imageName, "_COLOR", colorMask, 0);
    int texels = width * height;
    for (int i = 0; i < texels; i++) {
        const unsigned char* a = &alphaImage[i * 4];
        // The image's own fourth channel is replaced: by the mean of the companion's red, green
        // and blue, so (255, 255, 252) gives 254, or by 255 without a companion.
        image[i * 4 + 3] = hasAlpha ? (unsigned char)((a[0] + a[1] + a[2]) / 3) : 255;
        // The buffer still holds the mask of an earlier object. Pure red puts every texel in the
        // first region, so an image without a mask is recoloured as a whole with the first triple.
        if (!hasMask) {
            unsigned char* m = &colorMask[i * 4];
            m[0] = 255, m[1] = 0, m[2] = 0, m[3] = 255;
        }
    }
}

// Changes the image in place, so a second run would recolour colours already changed; new colours
// therefore start from a fresh bindBy, as in refreshBy.
void Texture::recolorBy(int object)
{
    const TextureObject* o = &objects[object];
    if (!(o->flags & TEXTURE_RECOLOR))
        return;
    int texels = width * height;
    for (int i = 0; i < texels; i++) {
        const unsigned char* mask = &colorMask[i * 4];
        const float* triple;
        // Red is tested first and wins: mask (200, 255, 0) takes colours 0..2, (199, 200, 0) takes
        // 3..5, and (199, 199, 255) leaves the texel alone.
        if (mask[0] > 199)
            triple = &o->colors[0];
        else if (mask[1] > 199)
            triple = &o->colors[3];
        else
            continue;
        PackedColor texel;
        memcpy(&texel, &image[i * 4], 4);
        texel.recolorBy(triple[0], triple[1], triple[2]);
        memcpy(&image[i * 4], &texel, 4);
    }
}

static bool allAlphaFullIn(const unsigned char* rgba, int texels)
{
    unsigned char all = 255;
    // 255 is the only byte with all bits set, so one smaller alpha clears a bit for good: 254
    // leaves bit 0 clear.
    for (int i = 0; i < texels; i++)
        all &= rgba[i * 4 + 3];
    return all == 255;
}

void Texture::uploadBy(TextureSlot* slot, int repeat)
{
    slot->opaque = allAlphaFullIn(image, width * height);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glBindTexture(GL_TEXTURE_2D, slot->glName);
    // Wrap and filters belong to the GL texture, which passes from object to object, so they are
    // set again on each upload and only after the bind.
    GLint wrap = repeat ? GL_REPEAT : GL_CLAMP;
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, wrap);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, wrap);
    if (mipMap) {
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, linear ? GL_LINEAR : GL_NEAREST);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER,
                        linear ? GL_LINEAR_MIPMAP_LINEAR : GL_NEAREST_MIPMAP_NEAREST);
        glTexImage2D(GL_TEXTURE_2D, 0, 4, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, image);
        gluBuild2DMipmaps(GL_TEXTURE_2D, 4, width, height, GL_RGBA, GL_UNSIGNED_BYTE, image);
    } else {
        GLint filter = linear ? GL_LINEAR : GL_NEAREST;
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, filter);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, filter);
        glTexImage2D(GL_TEXTURE_2D, 0, 4, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, image);
    }
}

// Loads the object again into the slot it holds.
void Texture::refreshBy(int object, int recolor)
{
    // The object must be resident, since its slot is used as an index; callers test that. The ring
    // order and uploadCount stay unchanged, but the texture ends up bound.
    const TextureObject* o = &objects[object];
    bindBy(object);
    if (recolor)
        recolorBy(object);
    uploadBy(&slotArray[o->slot], !(o->flags & TEXTURE_CLAMP));
}

// Takes an index from getIdBy, not −1. The ring runs from head, the next slot to be replaced,
// round to the slot used last, just before head. With 3 slots, loading A, B and C fills slots 0, 1
// and 2, and head returns to 0, which makes A non-resident. Activating B then moves slot 1 behind
// slot 2, so the order is 0, 2, 1. The next load goes into slot 0 and C, not B, loses its place.
void Texture::activateBy(int object)
{
    TextureObject* o = &objects[object];
    TextureSlot* slot;
    if (o->slot >= 0) {
        slot = &slotArray[o->slot];
        glBindTexture(GL_TEXTURE_2D, slot->glName);
    } else {
        slot = head;
        slot->object = object;
        bindBy(object);
        recolorBy(object);
        uploadBy(slot, !(o->flags & TEXTURE_CLAMP));
        // Counts loads into a slot; binding a resident object or refreshing one does not add to
        // it.
        uploadCount++;
    }
    if (slot == head) {
        // The slot after the head is replaced next, so its object stops being
        // resident now.
        head = head->next;
        if (head->object >= 0)
            objects[head->object].slot = -1;
    } else {
        // Unlinks the slot and puts it back just before head, the place replaced last. The links
        // to its neighbours must be closed before its own are overwritten.
        slot->previous->next = slot->next;
        slot->next->previous = slot->previous;
        slot->next = head;
        slot->previous = head->previous;
        head->previous->next = slot;
        head->previous = slot;
    }
    o->slot = slot->index;
}

// Opacity is known per slot, from the last upload, so a non-resident object answers false whatever
// its image holds. An index out of range also gives false.
bool Texture::isOpaqueBy(int object) const
{
    if (object < 0 || object >= objectCount)
        return false;
    int slot = objects[object].slot;
    return slot >= 0 && slotArray[slot].opaque;
}

void Texture::setColorBy(int object, const float colors[6])
{
    if (!colors)
        colors = noColors;
    TextureObject* o = &objects[object];
    // Equal colours return before the flag is set, so a plain object that already stores them
    // stays plain; restyleBy handles that case itself.
    if (sameColors(o->colors, colors))
        return;
    o->flags |= TEXTURE_RECOLOR;
    memcpy(o->colors, colors, sizeof(o->colors));
    // Without a slot the colours are only stored, and the next activateBy applies them as it
    // loads.
    if (o->slot >= 0)
        refreshBy(object, 1);
}

// Back to the plain image for good: the recolour flag and colours go too, so
// that a later reload into a slot does not bring the old colours back.
void Texture::reloadBy(int object)
{
    TextureObject* o = &objects[object];
    o->flags &= ~TEXTURE_RECOLOR;
    // Zeros are also what getIdBy assumes for null colours, so a later plain request finds the
    // colours equal.
    memset(o->colors, 0, sizeof(o->colors));
    if (o->slot >= 0)
        refreshBy(object, 0);
}
