#include "tools/writers/data_writer.h"

#include "foundation/platform/data_path.h"

#include <algorithm>

bool makeDataFolders(const std::string& name)
{
    std::string path = name;
    std::replace(path.begin(), path.end(), '\\', '/');
    for (size_t i = 1; i < path.size(); i++)
        if (path[i] == '/' && !makeDataFolder(path.substr(0, i).c_str()))
            return false;
    return true;
}

bool writeDataFile(const std::string& name, const void* data, size_t size)
{
    return makeDataFolders(name) && writeWholeFile(name.c_str(), data, size);
}

bool writeDataFile(const std::string& name, const ByteWriter& writer)
{
    return writeDataFile(name, writer.data.data(), writer.data.size());
}

void writeVec3To(ByteWriter& out, const Vec3& v)
{
    out.f32(v.x);
    out.f32(v.y);
    out.f32(v.z);
}
