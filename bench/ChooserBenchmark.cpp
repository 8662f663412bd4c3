// The directory chooser against the size of the folder it opens, for folders of 10, 1,000 and
// 10,000 subfolders: the listing (ListFolder) against one plain pass of the system's own calls
// (ListingFloor), and the chooser as the user meets it: SelectDirectory from its call until its
// window is up and drawn ("open"), then a double click that opens a subfolder as large ("into")
// and one that opens an empty one from there ("out of"), each until the list is drawn again.
// Prints the medians of RUNS runs (15 by default; the listing's of 20 times as many passes), the
// listing's ratio to its floor and each size's ratio to the smallest. A measurement, not a test: it
// never fails on a figure. The Qt build runs on any Qt platform (QT_QPA_PLATFORM=offscreen needs no
// display). LARGEST leaves out the sizes above it (the suite runs it once, on the small ones).
//   vorsilan_chooser_benchmark [RUNS [LARGEST]]
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "ListingFloor.h"
#include "platform/DirectoryListing.h"
#include "support/EmptyForm.h"
#include "support/TempFolder.h"
#include "support/ui/TestHooks.h"
#include "ui/Application.h"
#include "ui/Form.h"
#include "ui/SelectDirDlg.h"

namespace {

using Clock = std::chrono::steady_clock;
using vorsilan::TApplication;
using vorsilan::TSelectDirDlg;

double Milliseconds(Clock::duration time) {
    return std::chrono::duration<double, std::milli>(time).count();
}

double Median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return values.empty() ? 0 : values[values.size() / 2];
}

// count subfolders in folder, named so that they sort in the order they are made.
void MakeSubfolders(const std::filesystem::path& folder, int count) {
    std::filesystem::create_directories(folder);
    for (int i = 0; i < count; ++i) {
        char name[24];
        std::snprintf(name, sizeof name, "folder%05d", i);
        std::filesystem::create_directory(folder / name);
    }
}

struct Figures {
    int subfolders;
    double listing, floor, open, into, outOf;
};

// The listing and its floor, each the median of passes that take turns going first, so that
// neither always meets the colder cache.
void MeasureListing(const std::string& folder, int size, int passes, Figures& figures) {
    std::vector<double> listing, floor;
    for (int pass = 0; pass <= passes; ++pass) {  // the first pass warms the caches
        for (int turn = 0; turn < 2; ++turn) {
            Clock::time_point begin = Clock::now();
            if ((pass + turn) % 2 == 0) {
                std::size_t seen = vorsilan::bench::ListingFloor(folder);
                if (pass) floor.push_back(Milliseconds(Clock::now() - begin));
                if (seen < static_cast<std::size_t>(size)) std::exit(1);
            } else {
                vorsilan::TFolderListing listed = vorsilan::ListFolder(folder);
                if (pass) listing.push_back(Milliseconds(Clock::now() - begin));
                if (listed.Folders.size() != static_cast<std::size_t>(size)) {
                    std::fprintf(stderr, "%s lists %zu folders\n", folder.c_str(),
                                 listed.Folders.size());
                    std::exit(1);
                }
            }
        }
    }
    figures.listing = Median(listing);
    figures.floor = Median(floor);
}

// A double click on the first subfolder's row, which follows the open folder's, until the
// chooser has drawn the folder it opened: the time, or a negative one when it opened another.
double EnterFirstSubfolder(TSelectDirDlg& dialog) {
    std::string wanted = vorsilan::SubFolder(
        dialog.Directory(),
        dialog.DirectoryList->Items()[dialog.DirectoryList->ItemIndex() + 1].Text);
    Clock::time_point click = Clock::now();
    SimulateDoubleClick(*dialog.DirectoryList, dialog.DirectoryList->ItemIndex() + 1);
    vorsilan::HandlePendingEvents();
    double time = Milliseconds(Clock::now() - click);
    return dialog.Directory() == wanted ? time : -1;
}

// A folder of size subfolders, whose first subfolder holds as many, the first of which is
// empty: the chooser opened on the folder, a double click into its first subfolder (a list of
// size rows for another of size rows) and one into that one's first (for an empty list).
Figures Measure(TApplication& application, int size, int runs) {
    vorsilan::test::TempFolder scratch;
    std::filesystem::path folder = std::filesystem::path(scratch.Path()) / "open";
    MakeSubfolders(folder, size);
    MakeSubfolders(folder / "folder00000", size);
    std::string open = vorsilan::ExistingFolder(vorsilan::AbsoluteFolder(folder.string()));

    Figures figures{size, 0, 0, 0, 0, 0};
    MeasureListing(open, size, runs * 20, figures);
    std::vector<double> opening, into, outOf;
    for (int run = 0; run <= runs; ++run) {  // the first run warms the caches and is not kept
        double openMs = 0, intoMs = -1, outOfMs = -1;
        Clock::time_point start = Clock::now();
        vorsilan::CallFromTheLoop([&] {
            auto* dialog = dynamic_cast<TSelectDirDlg*>(application.ModalForm());
            if (!dialog) return;
            vorsilan::HandleEventsUntil([&] { return dialog->Active(); });
            vorsilan::HandlePendingEvents();
            openMs = Milliseconds(Clock::now() - start);
            intoMs = EnterFirstSubfolder(*dialog);
            outOfMs = EnterFirstSubfolder(*dialog);
            SimulateClick(*dialog->CancelButton);
        });
        std::string text = open;
        vorsilan::SelectDirectory(text);
        if (intoMs < 0 || outOfMs < 0) {
            std::fprintf(stderr, "the chooser did not open the subfolders of %s\n", open.c_str());
            std::exit(1);
        }
        if (run == 0) continue;
        opening.push_back(openMs);
        into.push_back(intoMs);
        outOf.push_back(outOfMs);
    }
    figures.open = Median(opening);
    figures.into = Median(into);
    figures.outOf = Median(outOf);
    return figures;
}

}  // namespace

int main(int argc, char** argv) {
    int runs = argc > 1 ? std::max(1, std::atoi(argv[1])) : 15;
    int largest = argc > 2 ? std::atoi(argv[2]) : 10000;
    TApplication application;
    static const vorsilan::TControlDescription entry =
        vorsilan::test::EmptyFormDescription("Chooser benchmark");
    auto* form = new vorsilan::TForm(vorsilan::TFormDescription{{&entry, 1}, {}});
    application.CreateForm(form);
    form->Show();
    vorsilan::HandleEventsUntil([&] { return form->Active(); });

    std::vector<Figures> figures;
    for (int size : {10, 1000, 10000})
        if (size <= largest) figures.push_back(Measure(application, size, runs));
    const Figures& smallest = figures.front();
    std::printf("medians of %d runs (the listing's of %d), in ms; x10: against 10 subfolders\n",
                runs, runs * 20);
    std::printf("%10s %8s %8s %6s | %7s %6s | %8s %6s | %8s %6s\n", "subfolders", "listing",
                "floor", "ratio", "open", "x10", "into", "x10", "out of", "x10");
    for (const Figures& f : figures)
        std::printf("%10d %8.3f %8.3f %6.2f | %7.2f %6.2f | %8.2f %6.2f | %8.2f %6.2f\n",
                    f.subfolders, f.listing, f.floor, f.listing / f.floor, f.open,
                    f.open / smallest.open, f.into, f.into / smallest.into, f.outOf,
                    f.outOf / smallest.outOf);
    return 0;
}
