// mapbuild: writes the map text of a map layout (tools/mapbuild/MapLayout.h).
//
//   mapbuild -o map2011.Text data/sample/maps/map2011.json
//
// A layout that breaks the form gives one line naming the file and the member, exit code 1, and
// nothing is written.
#include <iostream>
#include <span>
#include <string>
#include <vector>

#include "base/AtomicFile.h"
#include "tools/mapbuild/MapLayout.h"

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    if (args.size() != 3 || args[0] != "-o") {
        std::cerr << "usage: mapbuild -o OUT.Text LAYOUT.json\n";
        return 2;
    }
    try {
        const std::string text = MapLayoutFileToText(args[2]);
        const auto* bytes = reinterpret_cast<const uint8_t*>(text.data());
        if (base::Status s = base::WriteFileAtomically(args[1], std::span<const uint8_t>(bytes, text.size()),
                                                       base::MissingFolders::Create);
            !s) {
            std::cerr << "mapbuild: " << s.Error() << "\n";
            return 1;
        }
        return 0;
    } catch (const std::exception& e) {
        std::cerr << "mapbuild: " << e.what() << "\n";
        return 1;
    }
}
