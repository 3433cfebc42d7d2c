/*
 * Searches gathered text for known secrets and names each place that holds one. AddLines queues
 * outside lines under a source name. Leaks then goes through the captured engine log, the queued
 * lines and the folder's log files, in that order, and passes each text to one exact substring
 * search. Files are read at the moment of the call, so the scenario's output has to be on disk by
 * then.
 */
#include "support/SecrecyCheck.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>

namespace testsupport {

SecrecyCheck::SecrecyCheck(std::vector<std::string> secrets) : m_secrets(std::move(secrets)) {
    // An empty string is found in every text and would report a leak everywhere. Numbers count
    // what is left: {"", "k"} reports "k" as secret 1.
    std::erase_if(m_secrets, [](const std::string& s) { return s.empty(); });
}

void SecrecyCheck::AddLines(const std::vector<std::string>& lines, std::string_view where) {
    for (const std::string& line : lines) m_lines.emplace_back(std::string(where), line);
}

std::vector<std::string> SecrecyCheck::LogFilesIn(const std::string& persistentFolder) {
    std::vector<std::string> files;
    std::error_code ec;
    // With ec, a folder that cannot be opened gives an empty list instead of an exception.
    for (const auto& entry : std::filesystem::directory_iterator(persistentFolder, ec)) {
        if (!entry.is_regular_file()) continue;
        const std::string name = entry.path().filename().string();
        const bool clientLog = name.starts_with("OSSLog") && name.ends_with(".txt");
        const bool itemLog = name.starts_with("itemlogs") && name.ends_with(".txt");
        if (clientLog || itemLog || name == "templogs.txt") files.push_back(entry.path().string());
    }
    // Directory iteration has no set order; sorting makes the leak list repeatable.
    std::sort(files.begin(), files.end());
    return files;
}

void SecrecyCheck::Check(std::string_view text, const std::string& where, std::vector<std::string>& leaks) const {
    for (size_t i = 0; i < m_secrets.size(); ++i)
        if (text.find(m_secrets[i]) != std::string_view::npos)
            leaks.push_back(where + ": secret " + std::to_string(i + 1));
}

std::vector<std::string> SecrecyCheck::Leaks(const std::string& persistentFolder) const {
    std::vector<std::string> leaks;
    for (const base::LogCapture::Line& line : m_log.Lines()) Check(line.text, "engine log", leaks);
    for (const auto& [where, line] : m_lines) Check(line, where, leaks);
    for (const std::string& file : LogFilesIn(persistentFolder)) {
        std::ifstream in(file, std::ios::binary);
        const std::string content((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        Check(content, file, leaks);
    }
    return leaks;
}

}  // namespace testsupport
