// Our INI writer against the Windows profile reader as the oracle. A seeded generator makes
// awkward Core.ini texts; for each, our writer sets both send keys in a copy of its own name (the
// reader caches files by name), and the reader, run once under Wine for the whole batch, reads
// every file before and after. Each case must read the new value for both keys, every other
// (section, key) as before, and keep every line outside the edit byte for byte.
// With --writer, the Windows build's writer (ProfileWriter.exe, our TIniFile cross-built) sets
// both keys in a third copy of each case under Wine, and again in a fourth putting each file in
// place with ReplaceFileW, as on Windows (--replace-file); each copy must come out byte for byte
// as the Linux writer's, and read the same.
//   vorsilan_profile_differential --wine WINE --reader ProfileReader.exe
//                                 [--writer ProfileWriter.exe] [--cases N] [--seed S]
// Run it inside a Wine prefix of its own (tests/wine/with-wine-prefix). On a failure the work
// folder is kept and the failing cases are named.
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <random>
#include <set>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "platform/Exception.h"
#include "platform/IniFile.h"
#include "support/Utf16.h"
#include "support/WineName.h"

extern char** environ;

namespace {

using namespace vorsilan;

constexpr const char* kSection = "COMMUNICATIONS";
constexpr const char* kClient = "net_mdm_client_send_every";
constexpr const char* kServer = "net_mdm_server_send_every";

// The key names the generator uses. The reader is asked for no names of its own: a line it
// does not list (one without "=") that the writer changed would be listed afterwards, and a key
// it lists before or after is compared by value.
const std::vector<std::string> kKeyNames = {kClient,
                                            "NET_MDM_CLIENT_SEND_EVERY",
                                            "Net_Mdm_Server_Send_Every",
                                            kServer,
                                            "port",
                                            "fps",
                                            "name",
                                            "net_mdm_client_send_every2",
                                            "[odd",
                                            "x]"};

const std::vector<std::string> kSectionNames = {
    "COMMUNICATIONS", "communications", "Communications",  "COMMUNICATIONS",
    "VIDEO",          "General",        "COMMUNICATIONS2", "COMM UNICATIONS"};

// Awkward Core.ini texts: every blank the reader trims, headers with text after them or without
// their bracket, keys without "=", comments, duplicates in other letter cases, every line end and
// mixes of them, a byte-order mark, a last line without a break, and a few 8-bit bytes. Some are
// UTF-16 of either byte order, with units whose bytes are line ends, brackets or "=" strewn in.
class Generator {
public:
    explicit Generator(std::uint64_t seed) : rng_(seed) {}

    std::string Text() {
        std::string text = Chance(15) ? "\xEF\xBB\xBF" : "";
        const std::size_t breaks = Pick(4);  // LF, CRLF, lone CR, or mixed
        const std::size_t lines = Pick(13);
        for (std::size_t i = 0; i < lines; ++i) {
            text += Line();
            if (i + 1 < lines || !Chance(30)) text += Break(breaks);
        }
        return Chance(30) ? Utf16(text) : text;
    }

    bool Chance(int percent) { return Pick(100) < static_cast<std::size_t>(percent); }

private:
    std::size_t Pick(std::size_t n) { return static_cast<std::size_t>(rng_() % n); }

    template <typename T>
    const T& OneOf(const std::vector<T>& items) {
        return items[Pick(items.size())];
    }

    std::string Blanks() {
        static const std::string blanks = " \t\v\f\x1A";
        std::string out;
        if (Chance(50)) return out;
        for (std::size_t n = 1 + Pick(3); n > 0; --n) out += blanks[Pick(blanks.size())];
        return out;
    }

    std::string Break(std::size_t mode) {
        static const std::vector<std::string> mixed = {"\n",   "\r\n",   "\r",
                                                       "\n\r", "\r\r\n", "\n\n"};
        switch (mode) {
            case 0: return "\n";
            case 1: return "\r\n";
            case 2: return "\r";
            default: return OneOf(mixed);
        }
    }

    std::string Header() {
        const std::string& name = OneOf(kSectionNames);
        static const std::vector<std::string> after = {"",  "",  "",   " ; network",
                                                       "x", "]", "=1", "[x]"};
        switch (Pick(8)) {
            case 0: return "[" + name;            // no closing bracket
            case 1: return "x[" + name + "]";     // text before the bracket
            case 2: return ";[" + name + "]";     // a comment
            case 3: return "[" + name + "]x]";    // a name to the last bracket
            case 4: return "\xA0[" + name + "]";  // a no-break space is no blank
            default:
                return Blanks() + "[" + Blanks() + name + Blanks() + "]" + Blanks() + OneOf(after);
        }
    }

    std::string Value() {
        static const std::vector<std::string> values = {
            "3", "5", "1", "47624", "", "3 ; old", "\"q\"", "a=b", "\xE9t\xE9", "[x]", "5\xA0"};
        return OneOf(values);
    }

    std::string KeyLine() {
        // Most keys are the two the writer sets, in one spelling or another.
        std::string key = Chance(50) ? kKeyNames[Pick(4)] : OneOf(kKeyNames);
        if (Chance(20)) return Blanks() + key + Blanks();  // no "=": a key without a value
        return Blanks() + key + Blanks() + "=" + Blanks() + Value() + Blanks();
    }

    std::string Line() {
        switch (Pick(20)) {
            case 0:
            case 1:
            case 2:
            case 3:
            case 4: return Header();
            case 5:
            case 6: return Blanks() + ";" + OneOf(kKeyNames) + (Chance(50) ? "=1" : "");
            case 7:
            case 8:
            case 9: return Blanks();
            case 10: return Chance(50) ? "=x" : "=";  // a key without a name
            case 11: return "\xA0" + OneOf(kKeyNames) + "=1";
            default: return KeyLine();
        }
    }

    // The text as UTF-16 after its byte-order mark: each 8-bit byte as the character of that
    // number, and a few units that are text to the reader strewn anywhere, some of them halves
    // of a surrogate pair.
    std::string Utf16(std::string text) {
        static const std::vector<std::u16string> strewn = {
            u"\u0D0A", u"\u0A0D", u"\u5B5D", u"\u5D5B",     u"\u3D0A",   u"\u0D00",  u"\u0A00",
            u"\u2028", u"\uFEFF", u"\u00E9", u"\U0001F600", {u'\xD800'}, {u'\xDC00'}};
        if (text.starts_with("\xEF\xBB\xBF")) text.erase(0, 3);
        std::u16string units(text.begin(), text.end());
        for (auto& unit : units) unit = static_cast<unsigned char>(unit);
        for (std::size_t n = Pick(4); n > 0; --n)
            units.insert(Pick(units.size() + 1), OneOf(strewn));
        const bool bigEndian = Chance(50);
        std::string bytes = bigEndian ? "\xFE\xFF" : "\xFF\xFE";
        for (char16_t unit : units) {
            const char high = static_cast<char>(unit >> 8), low = static_cast<char>(unit & 0xFF);
            bytes += bigEndian ? high : low;
            bytes += bigEndian ? low : high;
        }
        return bytes;
    }

    std::mt19937_64 rng_;
};

std::string Unhex(const std::string& text) {
    std::string out;
    if (text == ".") return out;
    auto digit = [](char c) { return c <= '9' ? c - '0' : c - 'a' + 10; };
    for (std::size_t i = 0; i + 1 < text.size(); i += 2)
        out += static_cast<char>(digit(text[i]) * 16 + digit(text[i + 1]));
    return out;
}

std::string Lower(std::string text) {
    for (char& c : text)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return text;
}

std::string ReadAll(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void WriteAll(const std::string& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
}

// What the reader saw in one file: its section names in order, and the value of every
// (section, key) it was asked for, by names in lower case (nullopt: it gave the default).
struct Reading {
    std::vector<std::string> sections;
    std::map<std::pair<std::string, std::string>, std::optional<std::string>> values;
};

std::map<std::string, Reading> ParseReadings(const std::string& output) {
    std::map<std::string, Reading> readings;
    std::istringstream in(output);
    std::string word;
    Reading* current = nullptr;
    std::string line;
    while (std::getline(in, line)) {
        std::istringstream fields(line);
        fields >> word;
        if (word == "file") {
            std::string name;
            fields >> name;
            current = &readings[Unhex(name)];
        } else if (current && word == "section") {
            std::string name;
            fields >> name;
            current->sections.push_back(Unhex(name));
        } else if (current && word == "value") {
            std::string section, key, value;
            fields >> section >> key >> value;
            std::optional<std::string> got;
            if (value != "-") got = Unhex(value);
            current->values[{Lower(Unhex(section)), Lower(Unhex(key))}] = got;
        }
    }
    return readings;
}

// The UTF-16 byte-order mark a file starts with, or nothing.
std::string Utf16Mark(const std::string& bytes) {
    return bytes.starts_with("\xFF\xFE") || bytes.starts_with("\xFE\xFF") ? bytes.substr(0, 2) : "";
}

// A file's text as the reader's units: a UTF-16 file's after its byte-order mark, each byte of
// any other.
std::u16string Units(const std::string& bytes) {
    std::u16string units;
    const bool bigEndian = Utf16Mark(bytes) == "\xFE\xFF";
    if (Utf16Mark(bytes).empty()) {
        for (unsigned char c : bytes) units += static_cast<char16_t>(c);
        return units;
    }
    return test::UnitsOf(std::string_view(bytes).substr(2), bigEndian);
}

// Empty when at most one line of before changed into the lines of after; otherwise why not.
std::string OnePlaceChanged(const std::string& beforeBytes, const std::string& afterBytes) {
    if (Utf16Mark(beforeBytes) != Utf16Mark(afterBytes)) return "the byte-order mark changed";
    const std::u16string before = Units(beforeBytes), after = Units(afterBytes);
    std::size_t prefix = 0;
    while (prefix < before.size() && prefix < after.size() && before[prefix] == after[prefix])
        ++prefix;
    std::size_t suffix = 0;
    while (suffix < before.size() - prefix && suffix < after.size() - prefix &&
           before[before.size() - 1 - suffix] == after[after.size() - 1 - suffix])
        ++suffix;
    std::u16string removed = before.substr(prefix, before.size() - prefix - suffix);
    if (removed.find_first_of(u"\r\n") != std::u16string::npos)
        return "units changed across a line end at unit " + std::to_string(prefix);
    return "";
}

// Runs a Windows program under Wine with its arguments, its output going to outputPath; true when
// it ran and exited with 0.
bool RunUnderWine(const std::string& wine, const std::string& program,
                  std::vector<std::string> arguments, const std::string& outputPath) {
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, outputPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                     0600);
    std::vector<char*> argv = {const_cast<char*>(wine.c_str()), const_cast<char*>(program.c_str())};
    for (std::string& argument : arguments) argv.push_back(argument.data());
    argv.push_back(nullptr);
    pid_t child = 0;
    int status = 0;
    bool ran = posix_spawnp(&child, wine.c_str(), &actions, nullptr, argv.data(), environ) == 0 &&
               ::waitpid(child, &status, 0) == child && WIFEXITED(status) &&
               WEXITSTATUS(status) == 0;
    posix_spawn_file_actions_destroy(&actions);
    return ran;
}

struct Case {
    std::string before, afterPath, beforePath, value, problem;
};

int Run(const std::string& wine, const std::string& reader, const std::string& writer,
        std::size_t count, std::uint64_t seed) {
    const auto start = std::chrono::steady_clock::now();
    std::string pattern = (std::filesystem::temp_directory_path() / "vorsilan-profile-XXXXXX");
    if (::mkdtemp(pattern.data()) == nullptr) {
        std::perror("mkdtemp");
        return 2;
    }
    const std::string work = pattern;

    // Each write is flushed to disk, so the cases are written by a few threads at once.
    std::vector<Case> cases(count);
    std::atomic<std::size_t> refused = 0, outsideEdit = 0;
    auto writeCases = [&](std::size_t first, std::size_t step) {
        for (std::size_t i = first; i < count; i += step) {
            Case& c = cases[i];
            Generator generator(seed * 0x9E3779B97F4A7C15ull + i);
            c.before = generator.Text();
            c.value = generator.Chance(50) ? "3" : "5";
            c.beforePath = work + "/c" + std::to_string(i) + "-before.ini";
            c.afterPath = work + "/c" + std::to_string(i) + "-after.ini";
            WriteAll(c.beforePath, c.before);
            WriteAll(c.afterPath, c.before);
            try {
                TIniFile ini(c.afterPath);
                ini.WriteString(kSection, kClient, c.value);
                std::string middle = ReadAll(c.afterPath);
                ini.WriteString(kSection, kServer, c.value);
                std::string problem = OnePlaceChanged(c.before, middle);
                if (problem.empty()) problem = OnePlaceChanged(middle, ReadAll(c.afterPath));
                // OK sets both in one edit, which must give the bytes of the two writes.
                const IniValue keys[] = {{kSection, kClient, c.value},
                                         {kSection, kServer, c.value}};
                std::string oneEdit;
                if (problem.empty() &&
                    (WithIniValues(c.before, keys, oneEdit) || oneEdit != ReadAll(c.afterPath)))
                    problem = "one edit of both keys differs from two writes";
                if (!problem.empty()) {
                    ++outsideEdit;
                    c.problem = "a line outside the edit changed: " + problem;
                }
            } catch (const Exception& error) {
                ++refused;
                c.problem = "refused: " + error.Message();
                const IniValue keys[] = {{kSection, kClient, c.value},
                                         {kSection, kServer, c.value}};
                std::string oneEdit;
                if (!WithIniValues(c.before, keys, oneEdit)) {
                    ++outsideEdit;
                    c.problem = "one edit of both keys made where two writes were refused";
                }
            }
        }
    };
    const std::size_t threads = std::clamp<std::size_t>(std::thread::hardware_concurrency(), 1, 4);
    std::vector<std::thread> writers;
    for (std::size_t t = 0; t < threads; ++t) writers.emplace_back(writeCases, t, threads);
    for (std::thread& writer : writers) writer.join();

    // The Windows build's writer on a third copy of each case, all in one Wine start, and on a
    // fourth through ReplaceFileW, the way it replaces a file on Windows.
    struct WindowsWriter {
        std::string name, option, suffix;
        std::vector<std::string> outcomes = {};
        std::size_t differs = 0;
    };
    std::vector<WindowsWriter> exes;
    if (!writer.empty())
        exes = {{"the Windows writer", "", "-exe.ini"},
                {"the Windows writer through ReplaceFileW", "--replace-file", "-exe-replace.ini"}};
    auto exePath = [&](const WindowsWriter& exe, std::size_t i) {
        return work + "/c" + std::to_string(i) + exe.suffix;
    };
    for (WindowsWriter& exe : exes) {
        const std::string writerList = work + "/writer-list";
        {
            std::ofstream out(writerList, std::ios::binary);
            for (std::size_t i = 0; i < count; ++i) {
                WriteAll(exePath(exe, i), cases[i].before);
                out << cases[i].value << " " << test::WineName(exePath(exe, i)) << "\n";
            }
        }
        std::vector<std::string> arguments = {test::WineName(writerList)};
        if (!exe.option.empty()) arguments.insert(arguments.begin(), exe.option);
        if (!RunUnderWine(wine, writer, arguments, work + "/written")) {
            std::fprintf(stderr, "%s did not run; work folder %s\n", exe.name.c_str(),
                         work.c_str());
            return 2;
        }
        std::istringstream written(ReadAll(work + "/written"));
        for (std::string line; std::getline(written, line);) {
            if (line.ends_with('\r')) line.pop_back();  // the console's text mode
            exe.outcomes.push_back(line);
        }
        exe.outcomes.resize(count, "(no answer)");
    }

    const std::string list = work + "/list";
    {
        std::ofstream out(list, std::ios::binary);
        out << "\n";  // no extra key names
        for (const Case& c : cases)
            out << test::WineName(c.beforePath) << "\n" << test::WineName(c.afterPath) << "\n";
        for (const WindowsWriter& exe : exes)
            for (std::size_t i = 0; i < count; ++i) out << test::WineName(exePath(exe, i)) << "\n";
    }

    // One Wine start for the whole batch; its output goes to a file.
    const auto readerStart = std::chrono::steady_clock::now();
    const std::string outputPath = work + "/readings";
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, outputPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                     0600);
    std::string listName = test::WineName(list);
    std::vector<char*> argv = {const_cast<char*>(wine.c_str()), const_cast<char*>(reader.c_str()),
                               listName.data(), nullptr};
    pid_t child = 0;
    int status = 0;
    if (posix_spawnp(&child, wine.c_str(), &actions, nullptr, argv.data(), environ) != 0 ||
        ::waitpid(child, &status, 0) != child || !WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        std::fprintf(stderr, "the profile reader did not run (status %d); work folder %s\n", status,
                     work.c_str());
        return 2;
    }
    posix_spawn_file_actions_destroy(&actions);
    const double readerSeconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - readerStart).count();

    const std::string output = ReadAll(outputPath);
    std::map<std::string, Reading> readings = ParseReadings(output);
    std::size_t valuesRead = 0;
    for (std::size_t at = output.find("value "); at != std::string::npos;
         at = output.find("\nvalue ", at + 1))
        ++valuesRead;
    std::size_t oldOrLost = 0, otherChanged = 0, sectionsChanged = 0, unread = 0;
    for (Case& c : cases) {
        auto before = readings.find(test::WineName(c.beforePath));
        auto after = readings.find(test::WineName(c.afterPath));
        if (before == readings.end() || after == readings.end()) {
            ++unread;
            c.problem += " not read";
            continue;
        }
        const Reading& was = before->second;
        const Reading& now = after->second;
        bool lost = false, changed = false;
        std::set<std::pair<std::string, std::string>> asked;
        for (const auto& [name, value] : was.values) asked.insert(name);
        for (const auto& [name, value] : now.values) asked.insert(name);
        asked.insert({Lower(kSection), kClient});
        asked.insert({Lower(kSection), kServer});
        for (const auto& name : asked) {
            auto find = [&](const Reading& reading) {
                auto it = reading.values.find(name);
                return it == reading.values.end() ? std::nullopt : it->second;
            };
            if (name.first == Lower(kSection) &&
                (name.second == kClient || name.second == kServer)) {
                if (find(now) != c.value) lost = true;
            } else if (find(was) != find(now)) {
                changed = true;
                c.problem += " [" + name.first + "] " + name.second + " changed;";
            }
        }
        std::vector<std::string> expected = was.sections;
        bool hadSection = false;
        for (const std::string& name : was.sections) hadSection |= Lower(name) == Lower(kSection);
        if (!hadSection) expected.push_back(kSection);
        if (now.sections != expected) {
            ++sectionsChanged;
            c.problem += " the section list changed;";
        }
        if (lost) {
            ++oldOrLost;
            c.problem += " the reader saw an old or lost value;";
        }
        if (changed) ++otherChanged;
    }

    // The Windows build's copies: the same outcome, the same bytes, the same reading as the Linux
    // writer's, which the checks above judged.
    for (WindowsWriter& exe : exes) {
        for (std::size_t i = 0; i < count; ++i) {
            Case& c = cases[i];
            const bool linuxRefused = c.problem.starts_with("refused: ");
            const std::string expected =
                linuxRefused ? "Unable to write to " + test::WineName(exePath(exe, i)) : "ok";
            const std::string exeBytes = ReadAll(exePath(exe, i));
            std::string problem;
            if (exe.outcomes[i] != expected) {
                problem = " " + exe.name + " answered \"" + exe.outcomes[i] + "\";";
            } else if (exeBytes != (linuxRefused ? c.before : ReadAll(c.afterPath))) {
                problem = " " + exe.name + "'s bytes differ;";
            } else {
                auto read = readings.find(test::WineName(exePath(exe, i)));
                auto after =
                    readings.find(test::WineName(linuxRefused ? c.beforePath : c.afterPath));
                if (read == readings.end() || after == readings.end() ||
                    read->second.sections != after->second.sections ||
                    read->second.values != after->second.values)
                    problem = " the reader saw " + exe.name + "'s file differently;";
            }
            if (!problem.empty()) {
                ++exe.differs;
                c.problem += problem;
            }
        }
        std::printf("%s: %zu cases, %zu unlike the Linux writer's\n", exe.name.c_str(), count,
                    exe.differs);
    }

    const double seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    std::printf(
        "profile differential, seed %llu: %zu cases, %zu with an old or lost value, %zu with "
        "another value changed, %zu with the section list changed, %zu with a line outside the "
        "edit changed, %zu refused, %zu unread; %zu values read; %.1f s (the reader %.1f s)\n",
        static_cast<unsigned long long>(seed), count, oldOrLost, otherChanged, sectionsChanged,
        outsideEdit.load(), refused.load(), unread, valuesRead, seconds, readerSeconds);

    std::size_t failing = 0;
    for (std::size_t i = 0; i < count; ++i) {
        if (cases[i].problem.empty()) continue;
        if (failing++ < 20)
            std::printf("case %zu (%s):%s\n", i, cases[i].beforePath.c_str(),
                        cases[i].problem.c_str());
    }
    if (failing > 0) {
        std::printf("%zu failing cases; files kept in %s\n", failing, work.c_str());
        return 1;
    }
    std::filesystem::remove_all(work);
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    std::string wine = "wine", reader, writer;
    std::size_t count = 3000;
    std::uint64_t seed = 1;
    for (int i = 1; i + 1 < argc; i += 2) {
        std::string option = argv[i], value = argv[i + 1];
        if (option == "--wine") {
            wine = value;
        } else if (option == "--reader") {
            reader = value;
        } else if (option == "--writer") {
            writer = value;
        } else if (option == "--cases") {
            count = std::stoul(value);
        } else if (option == "--seed") {
            seed = std::stoull(value);
        } else {
            std::fprintf(stderr, "unknown option %s\n", option.c_str());
            return 2;
        }
    }
    if (reader.empty() || argc % 2 == 0) {
        std::fprintf(
            stderr,
            "usage: %s --reader ProfileReader.exe [--writer ProfileWriter.exe] [--wine WINE] "
            "[--cases N] [--seed S]\n",
            argv[0]);
        return 2;
    }
    return Run(wine, reader, writer, count, seed);
}
