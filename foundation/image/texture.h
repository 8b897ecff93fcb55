#pragma once

#include "foundation/image/item_pack.h"

#include <cstdint>

// A pool of named textures of one fixed size. It knows up to 512 texture
// objects by name but keeps only `slotCount` of them in GL texture objects:
// the slots form a least-recently-used ring, and binding an object that is
// not resident loads, recolours and uploads it into the slot at the head.

enum {
    TEXTURE_OBJECT_COUNT = 512,
    TEXTURE_NAME_SIZE = 64,
    TEXTURE_BUFFER_SIZE = 256 * 256 * 4,
    TEXTURE_BASE_SIZE = 256
};

enum TextureFileMode { TEXTURE_FILE_PACK = 0, TEXTURE_FILE_BMP = 1, TEXTURE_FILE_RAW = 2 };

// Object flags.
enum { TEXTURE_CLAMP = 1, TEXTURE_RECOLOR = 2 };

struct TextureObject {
    char name[TEXTURE_NAME_SIZE]; // upper case, '\'; a variant may follow a '*'
    int slot;                     // -1 when not resident
    int flags;
    float colors[6];   // two recolour triples: hue in degrees, saturation shift, value shift
    int animationKind; // 0 none; 1.._ANI/_ANI0, 2 _ANI1, 3 _ANI2, 4 _ANI3
};

struct TextureSlot {
    int index;
    int object; // -1 none
    unsigned int glName;
    int opaque; // every texel of its image has full alpha
    TextureSlot* previous;
    TextureSlot* next;
};

class Texture {
public:
    Texture();
    virtual ~Texture();

    void initBy(const char* baseDirectory, int slotCount, int fileMode, int width, int height, int linear,
                int mipMap);
    // Colours of none stand for six zeros, the plain texture most callers want.
    int getIdBy(const char* name, int flags, const float colors[6]);
    void activateBy(int object);
    void reloadBy(int object);
    void setColorBy(int object, const float colors[6]);
    // Whether the object is resident with an image of full alpha throughout.
    bool isOpaqueBy(int object) const;

    int findItemBy(const char* name) const;
    FILE* getItemFileBy(const char* name);
    int textureFileExist(const char* imageName);

    int initialized;
    char baseDirectory[TEXTURE_BASE_SIZE];
    ItemPack pack;
    unsigned char image[TEXTURE_BUFFER_SIZE];
    unsigned char alphaImage[TEXTURE_BUFFER_SIZE];
    unsigned char colorMask[TEXTURE_BUFFER_SIZE];
    int fileMode;
    int width;
    int height;
    int mipMap;
    int linear;
    TextureObject objects[TEXTURE_OBJECT_COUNT];
    int objectCount;
    TextureSlot* slotArray;
    int slotCount;
    TextureSlot* head;
    int uploadCount; // uploads in this frame

private:
    void bindBy(int object);
    void recolorBy(int object);
    void uploadBy(TextureSlot* slot, int repeat);
    void refreshBy(int object, int recolor);
    void restyleBy(int object, int flags, const float colors[6]);
    bool loadImageBy(const char* imageName, const char* suffix, unsigned char* buffer, int required);
    bool makePath(char* path, const char* imageName, const char* suffix) const;
};

// The animation kind named by the end of a texture name.
int getTextureAnimationKindBy(const char* name);
