// The cost of one INI write and one store save, beside their floor: reading the same bytes and
// writing them back through the same temporary-file, flush and rename path.
#include <benchmark/benchmark.h>

#include <string>

#include "platform/FileContent.h"
#include "platform/IniFile.h"
#include "platform/Registry.h"
#include "platform/RegistryStore.h"
#include "support/TempFolder.h"

using namespace vorsilan;
using test::TempFolder;
using test::WriteBytes;

namespace {

// The values travel as the benchmarks' second argument and are cast back in IniWrite, so their
// order decides which number stands for which case in the results.
enum Where { KeyNearStart, KeyNearEnd, KeyMissing, SectionMissing };

// A Core.ini of about size bytes with the COMMUNICATIONS section placed as asked.
std::string CoreIni(std::size_t size, Where where) {
    std::string filler = "[VIDEO]\r\n";
    // The loop stops at the first line that reaches size, so the filler is never shorter than
    // asked. The section comes on top: 30 bytes, or 59 with the client key.
    for (int i = 0; filler.size() < size; ++i) filler += "setting_" + std::to_string(i) + "=1\r\n";
    std::string section = "[COMMUNICATIONS]\r\nport=47624\r\n";
    if (where != KeyMissing) section += "net_mdm_client_send_every=3\r\n";
    switch (where) {
        case KeyNearStart: return section + filler;
        case KeyNearEnd:
        case KeyMissing: return filler + section;
        case SectionMissing: return filler;
    }
    return filler;
}

void IniWrite(benchmark::State& state) {
    TempFolder scratch;
    std::string file = scratch / "Core.ini";
    WriteBytes(file, CoreIni(static_cast<std::size_t>(state.range(0)),
                             static_cast<Where>(state.range(1))));
    // The accessor is made once, outside the timed loop, so only the writes are measured.
    TIniFile ini(file);
    bool five = false;
    // The value flips before each write, starting with 5. The file starts with 3 where it has the
    // key, so no write repeats the value before it.
    for (auto _ : state)
        ini.WriteString("COMMUNICATIONS", "net_mdm_client_send_every", (five = !five) ? "5" : "3");
    // The rate counts the requested size, not the slightly larger real one, in the same way as
    // IniFloor does.
    state.SetBytesProcessed(state.iterations() * state.range(0));
}

void IniFloor(benchmark::State& state) {
    TempFolder scratch;
    std::string file = scratch / "Core.ini";
    WriteBytes(file, CoreIni(static_cast<std::size_t>(state.range(0)), KeyNearEnd));
    for (auto _ : state) {
        // A new object in each pass makes every read start empty, so its allocation is part of the
        // floor.
        FileContent content;
        ReadFileContent(file, content);
        ReplaceFileContent(file, content.bytes, content.bytes);
    }
    state.SetBytesProcessed(state.iterations() * state.range(0));
}

// A store holding keys keys, with the program's own last.
std::string Store(int keys) {
    std::string text = "REGEDIT4\n\n";
    // Counting from 1 leaves room for the program's own key: 100 gives 99 others and that one, and
    // 1 gives it alone.
    for (int i = 1; i < keys; ++i)
        text += "[HKEY_CURRENT_USER\\Software\\Other\\Key" + std::to_string(i) +
                "]\n\"Path\"=\"c:\\\\x\"\n\"Count\"=dword:00000001\n\n";
    return text + "[HKEY_LOCAL_MACHINE\\Software\\Harvask]\n\"Path\"=\"c:\\\\\"\n\"Type\"=\"0\"\n";
}

void StoreSave(benchmark::State& state) {
    TempFolder scratch;
    std::string file = scratch / "registry.reg";
    WriteBytes(file, Store(static_cast<int>(state.range(0))));
    TRegistry registry{RegistryStore(file)};
    registry.SetRootKey(RootKey::LocalMachine);
    // Opening the key happens before the loop and is not timed.
    registry.OpenKey("\\Software\\Harvask");
    bool one = false;
    // The store starts with "0" and the first write is "1", so here too each write changes the
    // value.
    for (auto _ : state) registry.WriteString("Type", (one = !one) ? "1" : "0");
}

void StoreFloor(benchmark::State& state) {
    TempFolder scratch;
    std::string file = scratch / "registry.reg";
    WriteBytes(file, Store(static_cast<int>(state.range(0))));
    for (auto _ : state) {
        FileContent content;
        ReadFileContent(file, content);
        ReplaceFileContent(file, content.bytes, content.bytes);
    }
}

// Four sizes, from 1 KiB to 10 MiB, times four placements give 16 runs.
void IniSizes(benchmark::internal::Benchmark* b) {
    for (int64_t size : {1 << 10, 100 << 10, 1 << 20, 10 << 20})
        for (int64_t where : {KeyNearStart, KeyNearEnd, KeyMissing, SectionMissing})
            b->Args({size, where});
}

}  // namespace

BENCHMARK(IniWrite)->Apply(IniSizes)->ArgNames({"bytes", "where"})->Unit(benchmark::kMicrosecond);
// The floor has no placement argument, as it copies the bytes without looking for a key. Its sizes
// must match those in IniSizes for the results to be compared.
BENCHMARK(IniFloor)
    ->Arg(1 << 10)
    ->Arg(100 << 10)
    ->Arg(1 << 20)
    ->Arg(10 << 20)
    ->ArgName("bytes")
    ->Unit(benchmark::kMicrosecond);
// Both store benchmarks take the same key counts, so each save has its floor.
BENCHMARK(StoreSave)->Arg(1)->Arg(100)->Arg(10000)->ArgName("keys")->Unit(benchmark::kMicrosecond);
BENCHMARK(StoreFloor)->Arg(1)->Arg(100)->Arg(10000)->ArgName("keys")->Unit(benchmark::kMicrosecond);

BENCHMARK_MAIN();
