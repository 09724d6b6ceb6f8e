// Writes the module's images into a folder: generate_images <folder>.
#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include "resources/drawings.h"
#include "resources/icon_file.h"

namespace kevo {
namespace {

bool WriteFile(const std::string& path, const std::vector<std::uint8_t>& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()),
              static_cast<std::streamsize>(bytes.size()));
    out.close();
    if (!out) {
        std::fprintf(stderr, "cannot write %s\n", path.c_str());
        return false;
    }
    return true;
}

int Generate(const std::string& folder) {
    struct Image {
        const char* name;
        std::vector<std::uint8_t> bytes;
    };
    const Image images[] = {
        {"mano.cur", EncodeCursor(HandCursor(), kHandHotX, kHandHotY)},
        {"expandir.ico", EncodeIcon(ExpandIcon())},
        {"contraer.ico", EncodeIcon(CollapseIcon())},
        {"subir1.ico", EncodeIcon(HideIcon())},
    };
    bool written = true;
    for (const Image& image : images)
        written = WriteFile(folder + "/" + image.name, image.bytes) && written;
    return written ? 0 : 1;
}

} // namespace
} // namespace kevo

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: generate_images <folder>\n");
        return 2;
    }
    return kevo::Generate(argv[1]);
}
