// The cost of one OK's whole write, both send keys of Core.ini and the store, against its floor
// (WriteFloor.h): for Core.ini files of several sizes in host folders holding many other files,
// which must cost nothing. A measurement, not a test: it alternates ours and the floor in one
// process and prints the medians and their ratios.
//   vorsilan_ok_write_benchmark [--runs N] [--sizes BYTES,...] [--files COUNT,...] [--root DIR]
// --root names a folder holding files-COUNT folders of COUNT files each, made beforehand (under
// Wine by bench/ok-write-under-wine, as a Windows program would take too long to make them);
// otherwise they are made in a temporary folder.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "WriteFloor.h"
#include "platform/IniFile.h"
#include "support/TempFolder.h"

using namespace vorsilan;
using test::TempFolder;
using test::WriteBytes;

namespace {

constexpr const char* kSection = "COMMUNICATIONS";
constexpr const char* kClient = "net_mdm_client_send_every";
constexpr const char* kServer = "net_mdm_server_send_every";

// A Core.ini of about size bytes, its COMMUNICATIONS section with both keys at the end.
std::string CoreIni(std::size_t size) {
    std::string text = "[VIDEO]\r\n";
    for (int i = 0; text.size() < size; ++i) text += "setting_" + std::to_string(i) + "=1\r\n";
    return text + "[COMMUNICATIONS]\r\nport=47624\r\n" + kClient + "=3\r\n" + kServer + "=3\r\n";
}

// What OK does once the dialog has its folder and frame rate: both keys into Core.ini, then
// the folder and the rate into the store.
void UpdateCoreIni(const std::string& coreIni, const char* rate) {
    const IniValue keys[] = {{kSection, kClient, rate}, {kSection, kServer, rate}};
    TIniFile(coreIni).WriteStrings(keys);
}

void SaveStoredChoices(TRegistry& registry, const std::string& key, const std::string& folder,
                       const char* type) {
    registry.OpenKey(key);
    const RegString choices[] = {{"Path", folder}, {"Type", type}};
    registry.WriteStrings(choices);
    registry.CloseKey();
}

double Median(std::vector<double> times) {
    std::sort(times.begin(), times.end());
    std::size_t n = times.size();
    return n % 2 ? times[n / 2] : (times[n / 2 - 1] + times[n / 2]) / 2;
}

double Milliseconds(const std::function<void()>& step) {
    auto start = std::chrono::steady_clock::now();
    step();
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start)
        .count();
}

std::vector<long> Numbers(const std::string& list) {
    std::vector<long> numbers;
    std::stringstream in(list);
    for (std::string item; std::getline(in, item, ',');) numbers.push_back(std::stol(item));
    return numbers;
}

// A folder of count empty files, as a host folder full of replays.
void FillFolder(const std::filesystem::path& folder, long count) {
    std::filesystem::create_directories(folder);
    char name[32];
    for (long i = 0; i < count; ++i) {
        std::snprintf(name, sizeof name, "replay-%06ld.rpy", i);
        std::ofstream(folder / name).put('\n');
    }
}

}  // namespace

int main(int argc, char** argv) {
    int runs = 11;
    std::vector<long> sizes = {4 << 10, 1 << 20, 10 << 20};
    std::vector<long> counts = {0, 1000, 10000, 100000};
    std::string root;
    for (int i = 1; i + 1 < argc; i += 2) {
        std::string option = argv[i];
        if (option == "--runs")
            runs = std::max(1, std::atoi(argv[i + 1]));
        else if (option == "--sizes")
            sizes = Numbers(argv[i + 1]);
        else if (option == "--files")
            counts = Numbers(argv[i + 1]);
        else if (option == "--root")
            root = argv[i + 1];
        else {
            std::fprintf(stderr, "unknown option %s\n", option.c_str());
            return 2;
        }
    }
    TempFolder scratch, storeFolder;
    bench::OurStore store(storeFolder.Path());
    bench::StoreFloor storeFloor(storeFolder.Path());
    std::printf(
        "median of %d runs, ms; ratios against the floor (read, temporary file, flush, "
        "rename)\n",
        runs);
    std::printf("%10s %7s | %9s %9s %6s | %9s %9s | %9s %6s\n", "Core.ini", "files", "floor",
                "both keys", "ratio", "st.floor", "store", "whole OK", "ratio");
    bool failed = false;
    for (long count : counts) {
        std::filesystem::path folder =
            root.empty()
                ? std::filesystem::path(scratch.Path()) / ("files-" + std::to_string(count))
                : std::filesystem::path(root) / ("files-" + std::to_string(count));
        if (root.empty()) FillFolder(folder, count);
        const std::string hostFolder = folder.string();
        const std::string coreIni = (folder / "Core.ini").string();
        for (long size : sizes) {
            WriteBytes(coreIni, CoreIni(static_cast<std::size_t>(size)));
            bench::SettleWrites();
            std::vector<double> floor, keys, storeBase, storeOurs, whole;
            bool five = false;
            for (int run = 0; run <= runs; ++run) {  // run 0 warms the caches up
                auto rate = [&] { return (five = !five) ? "5" : "3"; };
                auto type = [&] { return five ? "1" : "0"; };
                double f = Milliseconds([&] { failed |= !bench::FloorReplace(coreIni); });
                double k = Milliseconds([&] { UpdateCoreIni(coreIni, rate()); });
                double sf = Milliseconds([&] { failed |= !storeFloor.Save(hostFolder, type()); });
                double s = Milliseconds(
                    [&] { SaveStoredChoices(*store.registry, store.key, hostFolder, type()); });
                double w = Milliseconds([&] {
                    UpdateCoreIni(coreIni, rate());
                    SaveStoredChoices(*store.registry, store.key, hostFolder, type());
                });
                if (run == 0) continue;
                floor.push_back(f);
                keys.push_back(k);
                storeBase.push_back(sf);
                storeOurs.push_back(s);
                whole.push_back(w);
            }
            double f = Median(floor), k = Median(keys), sf = Median(storeBase);
            double s = Median(storeOurs), w = Median(whole);
            std::printf("%10ld %7ld | %9.3f %9.3f %6.2f | %9.3f %9.3f | %9.3f %6.2f\n", size, count,
                        f, k, k / f, sf, s, w, w / (f + sf));
            std::fflush(stdout);
        }
        std::filesystem::remove(coreIni);
        if (root.empty()) std::filesystem::remove_all(folder);
    }
    if (failed) std::fprintf(stderr, "a floor step failed\n");
    return failed ? 1 : 0;
}
