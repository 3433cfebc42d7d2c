#pragma once
// The table-file load test: when it starts, fetches the package's own "Config.bin" (never a
// downloaded copy), unpacks it, checks its header and reads every table into a configuration of
// its own, which it then drops; the game's configuration is untouched. A failed fetch logs
// "Loading error : " + the address + "\n" + the error; a wrong header "combin file crack!"; any
// other refusal of the file (empty, a broken block, a bad table) its reason.
#include <string>

#include "engine/Component.h"
#include "engine/Routine.h"

class TestLoadTemplate : public engine::MonoBehaviour {
public:
    static constexpr const char* kFileName = "Config.bin";

    // The package's address of the table file.
    static std::string ConfigUrl();
    // Whether the read has ended, however it ended.
    bool done() const { return m_done; }

protected:
    void Start() override;

private:
    engine::Routine LoadConfig();

    bool m_done = false;
};
