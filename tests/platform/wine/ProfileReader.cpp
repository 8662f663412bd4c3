// Reads INI files with the Windows profile reader and prints what it sees, for many files in one
// start (a Wine start costs far more than reading a file). The only argument names a list file:
// its first line holds extra key names to ask for in every section, hex-coded and separated by
// blanks (it may be empty); every further line names one file. For each file it prints, every
// field hex-coded:
//   file <name>
//   section <name>               each name GetPrivateProfileSectionNamesA lists, in its order
//   value <section> <key> <value>  or "-" for <value> when the reader gives the default
//   end
// Values come from GetPrivateProfileStringA for every listed section (and the nameless one
// before the first header), for each key that it lists when asked with a NULL key, each key that
// GetPrivateProfileSectionA shows, and each extra key name; names are asked once in any case.
#include <windows.h>

#include <cstdio>
#include <set>
#include <string>
#include <vector>

namespace {

// The reader hands back a caller's default when it has no value; this one cannot be in a file.
constexpr char kMissing[] = "\x01\x02missing\x02\x01";

std::string Hex(const std::string& bytes) {
    static const char digits[] = "0123456789abcdef";
    std::string out;
    for (unsigned char c : bytes) {
        out += digits[c >> 4];
        out += digits[c & 15];
    }
    return out.empty() ? "." : out;
}

int Digit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    return -1;
}

std::string Unhex(const std::string& text) {
    std::string out;
    if (text == ".") return out;
    for (std::size_t i = 0; i + 1 < text.size(); i += 2)
        out += static_cast<char>(Digit(text[i]) * 16 + Digit(text[i + 1]));
    return out;
}

// The items of a list the reader filled: strings each ended by a NUL, and one more NUL after
// them. A key line "=value" has an empty name, so an empty item does not end the list.
std::vector<std::string> SplitList(const std::string& answer) {
    std::vector<std::string> items;
    for (std::size_t at = 0; at + 1 < answer.size();) {
        std::size_t nul = answer.find('\0', at);
        items.push_back(answer.substr(at, nul - at));
        at = nul + 1;
    }
    return items;
}

// Calls read(buffer, size) with a buffer that grows until the answer fits (the reader cuts a
// too long answer to size - 1 characters, size - 2 for a list), and returns what read reports
// having copied with the NUL after it. A small buffer keeps each call cheap, as the reader
// allocates one of the same size for itself.
template <typename Read>
std::string Answer(Read read) {
    for (DWORD size = 4096;; size *= 4) {
        std::string buffer(size, '\0');
        DWORD length = read(buffer.data(), size);
        if (length + 2 < size) return buffer.substr(0, length + 1);
    }
}

std::string Lower(std::string text) {
    for (char& c : text)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return text;
}

void Dump(const std::string& file, const std::vector<std::string>& extraKeys) {
    const char* name = file.c_str();
    std::printf("file %s\n", Hex(file).c_str());
    std::vector<std::string> sections = SplitList(Answer([&](LPSTR buffer, DWORD size) {
        return GetPrivateProfileSectionNamesA(buffer, size, name);
    }));
    for (const std::string& section : sections) std::printf("section %s\n", Hex(section).c_str());

    // Names match without regard to case, so one question for each spelling is enough.
    std::vector<std::string> asked{""};
    asked.insert(asked.end(), sections.begin(), sections.end());
    std::set<std::string> seen;
    for (const std::string& section : asked) {
        if (!seen.insert(Lower(section)).second) continue;
        std::vector<std::string> keys = SplitList(Answer([&](LPSTR buffer, DWORD size) {
            return GetPrivateProfileStringA(section.c_str(), nullptr, "", buffer, size, name);
        }));
        // That list leaves out lines without "=", and under Wine every key after one with an
        // empty name; the section's lines name them all.
        for (const std::string& line : SplitList(Answer([&](LPSTR buffer, DWORD size) {
                 return GetPrivateProfileSectionA(section.c_str(), buffer, size, name);
             })))
            keys.push_back(line.substr(0, line.find('=')));
        keys.insert(keys.end(), extraKeys.begin(), extraKeys.end());
        std::set<std::string> keysSeen;
        for (const std::string& key : keys) {
            if (!keysSeen.insert(Lower(key)).second) continue;
            std::string value = Answer([&](LPSTR buffer, DWORD size) {
                return GetPrivateProfileStringA(section.c_str(), key.c_str(), kMissing, buffer,
                                                size, name);
            });
            value.pop_back();
            std::printf("value %s %s %s\n", Hex(section).c_str(), Hex(key).c_str(),
                        value == kMissing ? "-" : Hex(value).c_str());
        }
    }
    std::printf("end\n");
}

}  // namespace

// The entry the C run-time calls in a -municode program.
int wmain(int argc, wchar_t** argv);

int wmain(int argc, wchar_t** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: ProfileReader LIST\n");
        return 2;
    }
    FILE* list = _wfopen(argv[1], L"rb");
    if (list == nullptr) {
        std::fprintf(stderr, "cannot open the list\n");
        return 2;
    }
    std::vector<std::string> lines;
    std::string line;
    for (int c; (c = std::fgetc(list)) != EOF;) {
        if (c == '\n') {
            lines.push_back(line);
            line.clear();
        } else {
            line += static_cast<char>(c);
        }
    }
    if (!line.empty()) lines.push_back(line);
    std::fclose(list);
    if (lines.empty()) return 2;

    std::vector<std::string> extraKeys;
    for (std::size_t pos = 0; pos < lines[0].size();) {
        std::size_t blank = lines[0].find(' ', pos);
        if (blank == std::string::npos) blank = lines[0].size();
        if (blank > pos) extraKeys.push_back(Unhex(lines[0].substr(pos, blank - pos)));
        pos = blank + 1;
    }
    for (std::size_t i = 1; i < lines.size(); ++i) Dump(lines[i], extraKeys);
    std::fflush(stdout);
    return 0;
}
