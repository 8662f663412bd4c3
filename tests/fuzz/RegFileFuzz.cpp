// Random store bytes through the registry store's text: parse, write a value, parse again. The
// value must read back exactly, and every line the edit did not replace must still be there. The
// bytes come as they are, after a REGEDIT4 line, or as the text of a 5.00 file (UTF-16LE).
#include <fuzzer/FuzzedDataProvider.h>

#include <cstdio>
#include <cstdlib>

#include "Lines.h"
#include "platform/RegFile.h"
#include "support/Utf16.h"

using namespace vorsilan;
using namespace vorsilan::fuzz;

namespace {

[[noreturn]] void Fail(const char* what) {
    std::fprintf(stderr, "property broken: %s\n", what);
    std::abort();
}

// Every line of unedited is in edited, in order, as it was or with a line break added (for its
// last line); edited may have lines between them.
bool KeepsAllLines(std::string_view unedited, std::string_view edited) {
    auto a = SplitLines(unedited), b = SplitLines(edited);
    std::size_t j = 0;
    for (std::size_t i = 0; i < a.size(); ++i) {
        bool last = i + 1 == a.size();
        while (j < b.size() && !(b[j] == a[i] || (last && GainsBreak(a[i], b[j])))) ++j;
        if (j == b.size()) return false;
        ++j;
    }
    return true;
}

// The text of a file for comparing lines: a 5.00 file's UTF-16LE as UTF-8 (a lone surrogate
// in its three-byte form), an 8-bit file as it is.
std::string Narrow(std::string_view bytes) {
    if (!bytes.starts_with("\xFF\xFE")) return std::string(bytes);
    return test::Utf8FromUtf16Le(bytes.substr(2));
}

// The bytes of a 5.00 file whose text is the given bytes, each one a character.
std::string Unicode(std::string_view text) {
    std::string out = "\xFF\xFE";
    std::string whole = "Windows Registry Editor Version 5.00\r\n" + std::string(text);
    for (char c : whole) {
        out += c;
        out += '\0';
    }
    return out;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    FuzzedDataProvider input(data, size);
    const std::string key = input.ConsumeBool() ? "HKEY_LOCAL_MACHINE\\Software\\Harvask"
                                                : input.ConsumeRandomLengthString(16);
    std::string name = input.ConsumeRandomLengthString(12);
    RegValue value;
    value.type = input.ConsumeBool() ? RegType::Sz : RegType{input.ConsumeIntegral<uint32_t>()};
    value.data = input.ConsumeRandomLengthString(32);
    if (value.type == RegType::Sz && input.ConsumeBool()) value.data.push_back('\0');
    int form = input.ConsumeIntegralInRange(0, 2);
    std::string text = input.ConsumeRemainingBytesAsString();
    if (form == 1) text = "REGEDIT4\r\n" + text;
    if (form == 2) text = Unicode(text);

    RegFile file = RegFile::Parse(text);
    if (file.Serialize() != text) Fail("parsing alone changed the bytes");
    if (!file.IsEditable()) {
        if (!file.AddKey(key) || !file.SetValue(key, name, value) || file.Serialize() != text)
            Fail("a file in neither format was edited");
        return 0;
    }
    auto encoding = file.TextEncoding();

    // Step 1: making sure the key exists only adds lines.
    bool keyNameOk = key.find(']') == std::string::npos;
    for (char c : key) keyNameOk = keyNameOk && static_cast<unsigned char>(c) >= 0x20;
    if (!keyNameOk) return 0;  // TRegistry refuses such names before they reach the text
    if (file.AddKey(key)) Fail("adding a key failed");
    std::string withKey = file.Serialize();
    // Text an 8-bit file cannot hold turns it into a 5.00 file, which rewrites some lines.
    bool converted = file.TextEncoding() != encoding;
    if (!converted && !KeepsAllLines(Narrow(text), Narrow(withKey)))
        Fail("adding a key lost a line");
    if (!RegFile::Parse(withKey).HasKey(key)) Fail("added key not found");

    // Step 2: setting the value replaces at most its own line, which must have been that value.
    bool nameOk = true;
    for (char c : name) nameOk = nameOk && static_cast<unsigned char>(c) >= 0x20 && c != 0x7F;
    bool set = !file.SetValue(key, name, value);
    if (set != nameOk) Fail("SetValue accepted a bad name or refused a good one");
    if (!set) return 0;
    std::string edited = file.Serialize();
    RegFile reparsed = RegFile::Parse(edited);
    auto back = reparsed.Value(key, name);
    if (!back || *back != value) Fail("value not read back exactly");
    if (reparsed.Serialize() != edited) Fail("reparsing changed the bytes");
    if (converted || file.TextEncoding() != encoding) return 0;

    // The lines replaced must have been the value's own line, understood or not: setting the
    // value in them alone replaces them instead of adding a line.
    std::string before = Narrow(withKey), after = Narrow(edited);
    LineDiff diff = DiffLines(before, after);
    if (!diff.before.empty()) {
        std::string block;
        for (std::string_view line : diff.before) block += line;
        bool onlyBreakAdded =
            diff.before.size() == 1 && !diff.after.empty() && GainsBreak(block, diff.after[0]);
        // An 8-bit probe; one that a name it cannot hold turns into a 5.00 file proves nothing.
        RegFile lines = RegFile::Parse("REGEDIT4\n[K]\n" + block);
        auto probeEncoding = lines.TextEncoding();
        // The value's own line may span several physical lines (a hex value continued with a
        // backslash); setting the value there must take them all and leave one line.
        std::size_t count = SplitLines(Narrow(lines.Serialize())).size();
        std::size_t blockLines = diff.before.size();
        bool own = !lines.SetValue("K", name, {RegType::Sz, std::string(1, '\0')}) &&
                   (lines.TextEncoding() != probeEncoding ||
                    SplitLines(Narrow(lines.Serialize())).size() == count - blockLines + 1);
        if (!onlyBreakAdded && !own) Fail("a line other than the value's own was changed");
    }
    return 0;
}
