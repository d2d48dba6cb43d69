// Writes the mesh file of every catalog device into the given folder.

#include "tools/devicemesh/DeviceGeometry.h"
#include "tools/devicemesh/DeviceModel.h"

#include "render/DeviceAssetWriter.h"

#include <cstdio>
#include <filesystem>
#include <fstream>

// Exits with 2 for a wrong argument count and 1 at the first file system failure, which ends the
// run: devices already renamed into place stay, and later ones are not attempted. The folder may
// exist already, since create_directories reports no error for that.
int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: devicemesh <output folder>\n");
        return 2;
    }
    const std::filesystem::path folder = argv[1];
    std::error_code error;
    std::filesystem::create_directories(folder, error);
    if (error) {
        std::fprintf(stderr, "devicemesh: cannot create %s: %s\n", folder.c_str(), error.message().c_str());
        return 1;
    }
    for (const devicemesh::DeviceModel& model : devicemesh::deviceModels()) {
        const std::vector<std::uint8_t> bytes = tolvo::DeviceAsset::write(devicemesh::buildDevice(model));
        const std::filesystem::path path = folder / (model.spec.identifier + ".device");
        // The bytes go to a neighbouring name and are renamed afterwards, so a write that stops
        // halfway leaves the previous .device file as it was.
        const std::filesystem::path temporary = folder / (model.spec.identifier + ".device.tmp");
        {
            // The inner block ends the stream's life, so the file is flushed and closed before the
            // rename below.
            std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
            out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
            if (!out) {
                std::fprintf(stderr, "devicemesh: cannot write %s\n", temporary.c_str());
                return 1;
            }
        }
        std::filesystem::rename(temporary, path, error);
        if (error) {
            std::fprintf(stderr, "devicemesh: cannot write %s: %s\n", path.c_str(), error.message().c_str());
            return 1;
        }
    }
    return 0;
}
