// Random store bytes through the registry store's text: parse, write a value, parse again. The
// value must read back exactly, and every line the edit did not replace must still be there.
#include <fuzzer/FuzzedDataProvider.h>

#include <cstdio>
#include <cstdlib>

#include "Lines.h"
#include "platform/RegFile.h"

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

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    FuzzedDataProvider input(data, size);
    const std::string key = input.ConsumeBool() ? "HKEY_LOCAL_MACHINE\\Software\\Harvask"
                                                : input.ConsumeRandomLengthString(16);
    std::string name = input.ConsumeRandomLengthString(12);
    RegValue value;
    value.type = input.ConsumeBool() ? REG_SZ : input.ConsumeIntegral<uint32_t>();
    value.data = input.ConsumeRandomLengthString(32);
    if (value.type == REG_SZ && input.ConsumeBool()) value.data.push_back('\0');
    std::string text = input.ConsumeRemainingBytesAsString();

    RegFile file = RegFile::Parse(text);
    if (file.Serialize() != text) Fail("parsing alone changed the bytes");

    // Step 1: making sure the key exists only adds lines.
    bool keyNameOk = key.find(']') == std::string::npos;
    for (char c : key) keyNameOk = keyNameOk && static_cast<unsigned char>(c) >= 0x20;
    if (!keyNameOk) return 0;  // TRegistry refuses such names before they reach the text
    file.AddKey(key);
    std::string withKey = file.Serialize();
    if (!KeepsAllLines(text, withKey)) Fail("adding a key lost a line");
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

    LineDiff diff = DiffLines(withKey, edited);
    if (!diff.before.empty()) {
        std::string block;
        for (std::string_view line : diff.before) block += line;
        bool onlyBreakAdded =
            diff.before.size() == 1 && !diff.after.empty() && GainsBreak(block, diff.after[0]);
        auto replaced = RegFile::Parse("[K]\n" + block).Value("K", name);
        if (!onlyBreakAdded && !replaced) Fail("a line other than the value's own was changed");
    }
    return 0;
}
