// guidedat: the content file "guide.dat" of the built-in guide content.
//
//   guidedat OUT/guide.dat
//
// Writes what GuideConfig::Load builds with the content file's writer, so that the packaged file
// and the content built in code hold the same guides; a data update can replace the file. The
// text goes to a temporary file beside the output and is renamed into place.
#include <filesystem>
#include <fstream>
#include <iostream>
#include <string>

#include "tutorial/model/GuideConfig.h"
#include "tutorial/model/GuideFile.h"

int main(int argc, char** argv) {
    if (argc != 2) {
        std::cerr << "usage: guidedat OUT.dat\n";
        return 2;
    }
    GuideConfig content;
    content.Load();
    auto text = tutorial::WriteGuideFile(content);
    if (!text) {
        std::cerr << "guidedat: " << text.Error() << "\n";
        return 1;
    }
    const std::filesystem::path out(argv[1]);
    const std::filesystem::path temp = out.string() + ".tmp";
    std::error_code ec;
    if (out.has_parent_path()) std::filesystem::create_directories(out.parent_path(), ec);
    {
        std::ofstream file(temp, std::ios::binary | std::ios::trunc);
        file << *text;
        if (!file.flush()) {
            std::cerr << "guidedat: " << temp.string() << " cannot be written\n";
            std::filesystem::remove(temp, ec);
            return 1;
        }
    }
    std::filesystem::rename(temp, out, ec);
    if (ec) {
        std::cerr << "guidedat: " << out.string() << " cannot be written (" << ec.message() << ")\n";
        std::filesystem::remove(temp, ec);
        return 1;
    }
    return 0;
}
