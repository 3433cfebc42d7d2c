#pragma once
// The secrecy check of a scenario run with known secrets (keys, tokens, passwords): from its
// construction it captures the engine log; Leaks() then lists every place where one of the
// secrets stands: an engine-log line, a line added from elsewhere (the SDK stand-ins' trace, say),
// or the log files of the persistent folder (the client logs "OSSLog-*.txt", the engine-log
// capture "templogs.txt", the item logs "itemlogs*.txt").
//
//     testsupport::SecrecyCheck secrecy({"the key id", "the secret"});
//     ... the scenario ...
//     secrecy.AddLines(trace.Lines(), "SdkTrace");
//     EXPECT_EQ(secrecy.Leaks(saves.Path()), std::vector<std::string>{});
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "base/Log.h"

namespace testsupport {

class SecrecyCheck {
public:
    explicit SecrecyCheck(std::vector<std::string> secrets);

    void AddLines(const std::vector<std::string>& lines, std::string_view where);
    // "<where>: <the line or file>" for each secret found, in order; empty when none stands
    // anywhere. A secret is never quoted, only its number ("secret 2").
    std::vector<std::string> Leaks(const std::string& persistentFolder) const;
    // The files of the folder that Leaks() reads.
    static std::vector<std::string> LogFilesIn(const std::string& persistentFolder);

private:
    void Check(std::string_view text, const std::string& where, std::vector<std::string>& leaks) const;

    std::vector<std::string> m_secrets;
    base::LogCapture m_log;
    std::vector<std::pair<std::string, std::string>> m_lines;
};

}  // namespace testsupport
