#pragma once
// A fresh folder under the system's temporary folder, removed with everything in it when the
// object goes away, together with the key store's folder beside it ("<folder>.keys"), which a
// client whose saves folder it is makes there.
#include <string>
#include <string_view>

namespace testsupport {

class TempFolder {
public:
    TempFolder();
    ~TempFolder();
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    const std::string& Path() const { return m_path; }
    // Path() + "/" + relative.
    std::string File(std::string_view relative) const;

private:
    std::string m_path;
};

}  // namespace testsupport
