// The directory chooser against the size of the folder it opens, for folders of 10, 1,000 and
// 10,000 subfolders: the listing (ListFolder) against one plain pass of the system's own calls
// (ListingFloor), and the chooser as the user meets it: SelectDirectory from its call until its
// window is up and drawn, and then a double click that opens a subfolder as large, until the
// list is drawn again. Prints the medians of RUNS runs (15 by default), the listing's ratio to
// its floor and each size's ratio to the smallest. A measurement, not a test: it never fails
// on a figure. The Qt build runs on any Qt platform (QT_QPA_PLATFORM=offscreen needs no display).
// LARGEST leaves out the sizes above it (the suite runs it once, on the small ones).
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
#include "support/TempFolder.h"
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
    double listing, floor, open, enter;
};

// One folder of size subfolders, whose first subfolder holds as many, measured runs times.
Figures Measure(TApplication& application, int size, int runs) {
    vorsilan::test::TempFolder scratch;
    std::filesystem::path folder = std::filesystem::path(scratch.Path()) / "open";
    MakeSubfolders(folder, size);
    MakeSubfolders(folder / "folder00000", size);
    std::string open = vorsilan::ExistingFolder(vorsilan::AbsoluteFolder(folder.string()));
    std::string inner = vorsilan::SubFolder(open, "folder00000");

    std::vector<double> listing, floor, opening, entering;
    for (int run = 0; run <= runs; ++run) {  // the first run warms the caches and is not kept
        // The two passes take turns going first, so that neither always meets the colder cache.
        std::size_t seen = 0;
        vorsilan::TFolderListing listed;
        Clock::duration floorTime{}, listingTime{};
        for (int pass = 0; pass < 2; ++pass) {
            Clock::time_point begin = Clock::now();
            if ((pass + run) % 2 == 0) {
                seen = vorsilan::bench::ListingFloor(open);
                floorTime = Clock::now() - begin;
            } else {
                listed = vorsilan::ListFolder(open);
                listingTime = Clock::now() - begin;
            }
        }
        if (listed.Folders.size() != static_cast<std::size_t>(size) ||
            seen < static_cast<std::size_t>(size)) {
            std::fprintf(stderr, "the folder of %d lists %zu (floor %zu)\n", size,
                         listed.Folders.size(), seen);
            std::exit(1);
        }

        double openMs = 0, enterMs = 0;
        bool entered = false;
        Clock::time_point start = Clock::now();
        application.QueueCall([&] {
            auto* dialog = dynamic_cast<TSelectDirDlg*>(application.ModalForm());
            if (!dialog) return;
            application.ProcessMessagesUntil([&] { return dialog->Active(); });
            application.ProcessMessages();
            openMs = Milliseconds(Clock::now() - start);
            // The first subfolder's row follows the open folder's.
            int row = dialog->DirectoryList->ItemIndex() + 1;
            Clock::time_point click = Clock::now();
            dialog->DirectoryList->SimulateDoubleClick(row);
            application.ProcessMessages();
            enterMs = Milliseconds(Clock::now() - click);
            entered = dialog->Directory() == inner &&
                      dialog->DirectoryList->Items().size() > static_cast<std::size_t>(size);
            dialog->CancelButton->SimulateClick();
        });
        std::string text = open;
        vorsilan::SelectDirectory(text);
        if (!entered) {
            std::fprintf(stderr, "the chooser did not open %s\n", inner.c_str());
            std::exit(1);
        }
        if (run == 0) continue;
        floor.push_back(Milliseconds(floorTime));
        listing.push_back(Milliseconds(listingTime));
        opening.push_back(openMs);
        entering.push_back(enterMs);
    }
    return {size, Median(listing), Median(floor), Median(opening), Median(entering)};
}

vorsilan::TControlDescription MainFormEntry() {
    vorsilan::TControlDescription form;
    form.Kind = vorsilan::TControlKind::Form;
    form.Name = "form";
    form.Bounds = {0, 0, 298, 171};
    form.Caption = "Chooser benchmark";
    form.FontName = "MS Sans Serif";
    form.FontSize = 8;
    return form;
}

}  // namespace

int main(int argc, char** argv) {
    int runs = argc > 1 ? std::max(1, std::atoi(argv[1])) : 15;
    int largest = argc > 2 ? std::atoi(argv[2]) : 10000;
    TApplication application;
    static const vorsilan::TControlDescription entry = MainFormEntry();
    auto* form = new vorsilan::TForm(vorsilan::TFormDescription{{&entry, 1}, {}});
    application.CreateForm(form);
    form->Show();
    application.ProcessMessagesUntil([&] { return form->Active(); });

    std::vector<Figures> figures;
    for (int size : {10, 1000, 10000})
        if (size <= largest) figures.push_back(Measure(application, size, runs));
    const Figures& smallest = figures.front();
    std::printf("medians of %d runs, in ms\n", runs);
    std::printf("%11s %9s %9s %6s %9s %7s %9s %7s\n", "subfolders", "listing", "floor", "ratio",
                "open", "x10", "dblclick", "x10");
    for (const Figures& f : figures)
        std::printf("%11d %9.3f %9.3f %6.2f %9.2f %7.2f %9.2f %7.2f\n", f.subfolders, f.listing,
                    f.floor, f.listing / f.floor, f.open, f.open / smallest.open, f.enter,
                    f.enter / smallest.enter);
    return 0;
}
