// contactsheet: lays pictures out in one PNG, shrunk, in rows (docs/screenshots/scripts/contact-sheet.sh
// makes the sheet of every map's first frame with it):
//
//     build/debug/tools/contactsheet OUT.png COLUMNS SHRINK IN.png...
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "tools/contactsheet/sheet.h"

int main(int argc, char** argv) {
    if (argc < 5) {
        std::fprintf(stderr, "usage: contactsheet OUT.png COLUMNS SHRINK IN.png...\n");
        return 2;
    }
    const int columns = std::atoi(argv[2]), shrink = std::atoi(argv[3]);
    if (columns < 1 || shrink < 1) {
        std::fprintf(stderr, "contactsheet: COLUMNS and SHRINK are whole numbers of at least 1\n");
        return 2;
    }
    std::vector<engine::FramePixels> pictures;
    for (int i = 4; i < argc; ++i) {
        engine::FramePixels p;
        std::string error;
        if (!contactsheet::ReadPng(argv[i], p, error)) {
            std::fprintf(stderr, "contactsheet: %s\n", error.c_str());
            return 1;
        }
        pictures.push_back(std::move(p));
    }
    std::string error;
    if (!contactsheet::Compose(pictures, columns, shrink, 4).WritePng(argv[1], error)) {
        std::fprintf(stderr, "contactsheet: %s\n", error.c_str());
        return 1;
    }
    return 0;
}
