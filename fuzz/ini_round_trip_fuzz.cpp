// The INI-file manager: any file, then a few updates. One holding a line break is refused and
// leaves the file as it was; each other updated key that a line can hold reads back its last
// value (section and key names ignore ASCII case), both from the manager that wrote it and from a
// fresh one reading the written file, and the comments of the file survive in their order.
#include <fuzzer/FuzzedDataProvider.h>

#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/shared_data.h"

namespace {

std::string file_name;

constexpr std::string_view kBlanks = " \t\r";

bool Trimmed(std::string_view s) {
    return s.empty() || (kBlanks.find(s.front()) == std::string_view::npos &&
                         kBlanks.find(s.back()) == std::string_view::npos);
}

bool OneLine(std::string_view s) {
    return s.find_first_of("\r\n") == std::string_view::npos;
}

// A one-line section or key name that a line can hold as written; a value read back as written.
bool WritableSection(std::string_view s) {
    return Trimmed(s);
}
bool WritableKey(std::string_view s) {
    return !s.empty() && Trimmed(s) && s.find('=') == std::string_view::npos && s.front() != ';' &&
           s.front() != '#' && s.front() != '[';
}
bool WritableValue(std::string_view s) {
    return Trimmed(s);
}

std::string Lower(std::string_view s) {
    std::string out(s);
    for (char& c : out)
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
    return out;
}

std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    return lines;
}

std::vector<std::string> Comments(const std::vector<std::string>& lines) {
    std::vector<std::string> comments;
    for (const std::string& line : lines) {
        const auto first = line.find_first_not_of(kBlanks);
        if (first != std::string::npos && (line[first] == ';' || line[first] == '#'))
            comments.push_back(line);
    }
    return comments;
}

std::string FileText() {
    std::ifstream in(file_name, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

void Fail(const char* what, const std::string& section, const std::string& key) {
    std::fprintf(stderr, "%s: section '%s' key '%s'\n", what, section.c_str(), key.c_str());
    std::abort();
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    char name[] = "/tmp/kevo-ini-fuzz-XXXXXX";
    const int fd = mkstemp(name);
    if (fd < 0) {
        std::perror("cannot create the fuzzed INI file");
        std::exit(1);
    }
    close(fd);
    file_name = name;
    std::atexit([] {
        std::remove(file_name.c_str());
        std::remove((file_name + ".new").c_str());
    });
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    FuzzedDataProvider input(data, size);
    const std::string original = input.ConsumeRandomLengthString(2000);
    {
        std::ofstream out(file_name, std::ios::binary | std::ios::trunc);
        out << original;
    }
    INIClass ini;
    ini.Init(file_name);

    using Name = std::pair<std::string, std::string>;     // lower-cased section and key
    std::map<Name, std::pair<Name, std::string>> written; // -> names as written, last value
    for (int update = input.ConsumeIntegralInRange(1, 6); update > 0; --update) {
        const std::string section = input.ConsumeRandomLengthString(12);
        const std::string key = input.ConsumeRandomLengthString(12);
        const std::string value = input.ConsumeRandomLengthString(24);
        if (!OneLine(section) || !OneLine(key) || !OneLine(value)) {
            const std::string before = FileText();
            ini.Update(section, key, value);
            if (FileText() != before)
                Fail("an update holding a line break changed the file", section, key);
            continue;
        }
        if (!WritableSection(section) || !WritableKey(key) || !WritableValue(value))
            continue;
        ini.Update(section, key, value);
        written[{Lower(section), Lower(key)}] = {{section, key}, value};
    }

    INIClass reread;
    reread.Init(file_name);
    for (const auto& [lower, last] : written) {
        const auto& [section, key] = last.first;
        if (ini.Fetch(section, key, "\n") != last.second)
            Fail("the writer does not read back the last value", section, key);
        if (reread.Fetch(section, key, "\n") != last.second)
            Fail("the written file does not hold the last value", section, key);
    }
    const std::vector<std::string> before = Comments(Lines(original));
    const std::vector<std::string> after = Comments(Lines(FileText()));
    if (!written.empty() && before != after)
        Fail("the comments of the file did not survive", "", "");
    return 0;
}
