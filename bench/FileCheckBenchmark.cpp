// The cost of the file test on a host folder of many entries: a name found exactly costs one
// lookup, like a plain stat (the floor); only a name missing in that spelling reads the folder.
#include <benchmark/benchmark.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "platform/FileExists.h"

using namespace vorsilan;

namespace {

enum Spelling { Exact, OtherCase, Missing };

// A folder of entries files beside one Core.ini, spelled as asked; removed when it goes.
class HostFolder {
public:
    HostFolder(long entries, Spelling spelling) {
        std::string pattern =
            (std::filesystem::temp_directory_path() / "vorsilan-bench-XXXXXX").string();
        path_ = ::mkdtemp(pattern.data());
        for (long i = 0; i < entries; ++i) std::ofstream(path_ + "/file" + std::to_string(i));
        if (spelling == Exact) std::ofstream(path_ + "/Core.ini");
        if (spelling == OtherCase) std::ofstream(path_ + "/CORE.INI");
    }
    ~HostFolder() { std::filesystem::remove_all(path_); }
    std::string HostName() const { return path_ + "\\Core.ini"; }
    std::string Native() const { return path_ + "/Core.ini"; }

private:
    std::string path_;
};

void FileCheck(benchmark::State& state) {
    HostFolder folder(state.range(0), static_cast<Spelling>(state.range(1)));
    const std::string name = folder.HostName();
    for (auto _ : state) benchmark::DoNotOptimize(FileExists(name));
}

void FileCheckFloor(benchmark::State& state) {
    HostFolder folder(state.range(0), Exact);
    const std::string native = folder.Native();
    struct stat status = {};
    for (auto _ : state) benchmark::DoNotOptimize(::stat(native.c_str(), &status));
}

}  // namespace

BENCHMARK(FileCheck)
    ->ArgsProduct({{10, 10000}, {Exact, OtherCase, Missing}})
    ->ArgNames({"entries", "spelling"})
    ->Unit(benchmark::kMicrosecond);
BENCHMARK(FileCheckFloor)->Arg(10)->Arg(10000)->ArgName("entries")->Unit(benchmark::kMicrosecond);
