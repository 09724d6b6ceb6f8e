// Writes the module's images into a folder, and the program's icon at the icon theme's usual sizes
// into the theme's folder: generate_images <folder> <theme folder>.
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "resources/drawings.h"
#include "resources/icon_file.h"
#include "resources/png_file.h"

namespace kevo {
namespace {

// The sizes of the hicolor theme's folders that desktops look in first.
constexpr int kMenuIconSizes[] = {16, 22, 24, 32, 48, 64, 128, 256};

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

int Generate(const std::string& folder, const std::string& theme) {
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
    for (const int size : kMenuIconSizes) {
        const std::string sized = theme + "/" + std::to_string(size) + "x" + std::to_string(size);
        std::filesystem::create_directories(sized + "/apps");
        written = WriteFile(sized + "/apps/kevo.png", EncodePng(MenuIcon(size))) && written;
    }
    return written ? 0 : 1;
}

} // namespace
} // namespace kevo

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: generate_images <folder> <theme folder>\n");
        return 2;
    }
    return kevo::Generate(argv[1], argv[2]);
}
