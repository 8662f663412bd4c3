// The directory chooser, on whichever widgetset the test is built with: where it starts, what it
// shows, what it returns, and how it reports a folder it cannot enter.
#ifdef _WIN32
#include <windows.h>
#else
#include <sys/stat.h>
#endif

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <optional>

#include "ComponentsTest.h"
#include "platform/Exception.h"
#include "support/TempFolder.h"
#include "support/ui/TestHooks.h"
#include "ui/SelectDirDlg.h"

namespace vorsilan::tests {
namespace {

using Texts = std::vector<std::string>;

#ifdef _WIN32
// FolderRoot's result ends in this character. The literal backslashes in the tests below are used
// on both platforms, so typed text with a backslash has to be understood on Linux too.
constexpr char kSeparator = '\\';
#else
constexpr char kSeparator = '/';
#endif

class SelectDirDlgTest : public ComponentsTest {
protected:
    void SetUp() override {
        ComponentsTest::SetUp();
        std::filesystem::create_directories(scratch_ / "host/sub");
        std::filesystem::create_directories(scratch_ / "host/.wine");
        // The temporary stream closes at the end of this statement, so the file is on disk before
        // a dialog lists the folder.
        std::ofstream(scratch_ / "host/Core.ini").put('\n');
        // Kept in the spelling ExistingFolder returns, because the tests compare it character by
        // character with what the chooser reports. The check below matters since an empty host_
        // would turn host_ + "\\missing" into a path from the root; a fatal failure in SetUp skips
        // the test body.
        host_ = ExistingFolder(AbsoluteFolder(scratch_ / "host"));
        ASSERT_FALSE(host_.empty());
    }

    // Runs SelectDirectory on text while answer works the chooser from inside its loop.
    bool Choose(std::string& text, std::function<void(TSelectDirDlg&)> answer) {
        bool answered = false;
        vorsilan::CallFromTheLoop([&] {
            auto* dialog = dynamic_cast<TSelectDirDlg*>(application_->ModalForm());
            answered = dialog != nullptr;
            if (!dialog) return;
            answer(*dialog);
        });
        bool confirmed = SelectDirectory(text);
        EXPECT_TRUE(answered) << "no chooser came up";
        return confirmed;
    }

    test::TempFolder scratch_;
    std::string host_;
};

TEST_F(SelectDirDlgTest, StartsInTheFolderOrItsNearestParentOrTheCurrentFolder) {
    std::string sep(1, kSeparator);
    // The start is found by climbing: "\\missing\\deeper" goes up two levels to host_, and a
    // trailing separator is dropped. A root is its own start and keeps its separator.
    struct Row {
        std::string text, start;
    } rows[] = {
        {host_, host_},
        {host_ + "\\", host_},
        {host_ + "\\missing\\deeper", host_},
        {host_ + sep + "Core.ini", host_},  // a file: its folder
        {"", ExistingFolder(std::filesystem::current_path().string())},
        {FolderRoot(host_), FolderRoot(host_)},
    };
    for (const Row& row : rows)
        EXPECT_EQ(TSelectDirDlg::StartFolder(row.text), row.start) << "text '" << row.text << "'";
}

TEST_F(SelectDirDlgTest, ShowsTheOpenFolderItsSubfoldersAndGreyedFiles) {
    TSelectDirDlg dialog;
    EXPECT_EQ(dialog.Caption(), "Select Directory");
    EXPECT_EQ(
        (Texts{dialog.DirLabel->Caption(), dialog.DirectoriesLabel->Caption(),
               dialog.FilesLabel->Caption(), dialog.DrivesLabel->Caption(),
               dialog.OKButton->Caption(), dialog.CancelButton->Caption()}),
        (Texts{"Directory &Name:", "&Directories:", "&Files: (*.*)", "D&rives:", "OK", "Cancel"}));
    EXPECT_TRUE(dialog.OKButton->Default());
    EXPECT_FALSE(dialog.CancelButton->Default());
    EXPECT_EQ(dialog.DirectoryList->AccessibleName(), "Directories:");
    EXPECT_EQ(dialog.FileList->AccessibleName(), "Files: (*.*)");
    EXPECT_EQ(dialog.DriveList->AccessibleName(), "Drives:");
    EXPECT_FALSE(dialog.FileList->IsEnabled());

    ASSERT_TRUE(dialog.OpenFolder(host_));
    EXPECT_EQ(dialog.Directory(), host_);
    EXPECT_EQ(dialog.DirectoryName->Caption(), host_);
    // The ancestors, root first and each a level deeper, then the subfolders a level further in,
    // hidden ones too.
    std::vector<TListItem> wanted;
    std::vector<std::string> chain;
    for (std::string at = host_; !at.empty(); at = ParentFolder(at))
        chain.insert(chain.begin(), at);
    for (std::size_t i = 0; i < chain.size(); ++i)
        wanted.push_back({FolderName(chain[i]), static_cast<int>(i), TListGlyph::OpenFolder});
    int open = static_cast<int>(chain.size()) - 1;
    EXPECT_EQ(wanted.back().Text, "host");
    EXPECT_EQ(wanted.front().Text, FolderRoot(host_));
    wanted.push_back({".wine", open + 1, TListGlyph::ClosedFolder});
    wanted.push_back({"sub", open + 1, TListGlyph::ClosedFolder});
    EXPECT_EQ(dialog.DirectoryList->Items(), wanted);
    EXPECT_EQ(dialog.DirectoryList->ItemIndex(), open);
    EXPECT_EQ(dialog.FileList->Items(), std::vector<TListItem>{{"Core.ini"}});

    // The drives as the platform has them, the open folder's selected.
    Texts captions;
    for (const TDrive& drive : dialog.Drives()) captions.push_back(drive.Caption);
    EXPECT_EQ(dialog.DriveList->Items(), captions);
    ASSERT_GE(dialog.DriveList->ItemIndex(), 0);
    EXPECT_TRUE(IsWithin(host_, dialog.Drives()[dialog.DriveList->ItemIndex()].Root));
#ifndef _WIN32
    EXPECT_EQ(captions.front(), "/");
#endif

    // A double click opens a subfolder; then its parent is one of its ancestors.
    form_->Show();
    dialog.Show();
    ASSERT_TRUE(vorsilan::HandleEventsUntil([&] { return dialog.Active(); }));
    SimulateDoubleClick(*dialog.DirectoryList, open + 2);
    EXPECT_EQ(dialog.Directory(), SubFolder(host_, "sub"));
    EXPECT_EQ(dialog.DirectoryList->Items().back().Text, "sub");
    EXPECT_EQ(dialog.DirectoryList->ItemIndex(), open + 1);
    EXPECT_EQ(dialog.FileList->Items(), std::vector<TListItem>{});
    SimulateDoubleClick(*dialog.DirectoryList, open);
    EXPECT_EQ(dialog.Directory(), host_);
    // Picking a drive opens its root.
    SimulateSelect(*dialog.DriveList, 0);
    EXPECT_EQ(dialog.Directory(), dialog.Drives()[0].Root);
    EXPECT_EQ(dialog.DriveList->ItemIndex(), 0);
    EXPECT_EQ(errors_, Texts{});
}

// A folder on a volume mounted inside another: the drive list shows the mount point, the drive
// that holds the folder most closely, not the one it is mounted in.
TEST_F(SelectDirDlgTest, TheDriveListShowsTheDriveHoldingTheFolderMostClosely) {
    std::filesystem::create_directories(scratch_ / "host/sub/deeper");
    std::string outer = FolderRoot(host_), inner = SubFolder(host_, "sub");
    SetDriveLister([&] {
        return std::vector<TDrive>{{outer, outer}, {inner, inner}, {"other", host_ + "x"}};
    });
    struct Restore {
        ~Restore() { SetDriveLister({}); }
    } restore;
    TSelectDirDlg dialog;
    const struct {
        std::string folder;
        int drive;
    } rows[] = {
        {SubFolder(inner, "deeper"), 1},
        {inner, 1},
        {host_, 0},
        {outer, 0},
    };
    for (const auto& row : rows) {
        ASSERT_TRUE(dialog.OpenFolder(row.folder)) << row.folder;
        EXPECT_EQ(dialog.DriveList->ItemIndex(), row.drive) << row.folder;
        EXPECT_EQ(dialog.DriveList->Text(), dialog.Drives()[row.drive].Caption) << row.folder;
    }
}

// A reader hears the open folder as the folder list's description, which follows the folder.
TEST_F(SelectDirDlgTest, TheFolderListTellsAReaderTheOpenFolder) {
    TSelectDirDlg dialog;
    ASSERT_TRUE(dialog.OpenFolder(host_));
    EXPECT_EQ(dialog.DirectoryList->AccessibleDescription(), host_);
    ASSERT_TRUE(dialog.OpenFolder(SubFolder(host_, "sub")));
    EXPECT_EQ(dialog.DirectoryList->AccessibleDescription(), SubFolder(host_, "sub"));
    EXPECT_EQ(dialog.DirectoryName->Caption(), SubFolder(host_, "sub"));
    EXPECT_FALSE(dialog.OpenFolder(SubFolder(host_, "gone")));
    EXPECT_EQ(dialog.DirectoryList->AccessibleDescription(), SubFolder(host_, "sub"));
}

// How the user answers, and whether that confirms.
struct Answer {
    const char* name;
    bool confirmed;
    std::function<void(TSelectDirDlg&)> act;
};

TEST_F(SelectDirDlgTest, ReturnsTheOpenFolderOnlyWhenConfirmed) {
    Show();
    const Answer answers[] = {
        {"OK", true, [](TSelectDirDlg& d) { SimulateClick(*d.OKButton); }},
        {"Enter in the folder list", true,
         [](TSelectDirDlg& d) {
             d.DirectoryList->SetFocus();
             SimulateKey(d, TKey::Return);
         }},
        {"Cancel", false, [](TSelectDirDlg& d) { SimulateClick(*d.CancelButton); }},
        {"Enter on the closed drive box", true,
         [](TSelectDirDlg& d) {
             d.DriveList->SetFocus();
             SimulateKey(d, TKey::Return);
         }},
        {"Escape", false,
         [](TSelectDirDlg& d) {
             d.DirectoryList->SetFocus();
             SimulateKey(d, TKey::Escape);
         }},
        {"Enter on the focused Cancel", false,
         [](TSelectDirDlg& d) {
             d.CancelButton->SetFocus();
             SimulateKey(d, TKey::Return);
         }},
        {"close box", false, [](TSelectDirDlg& d) { SimulateCloseBox(d); }},
    };
    for (const Answer& answer : answers) {
        std::string text = host_ + "\\missing";  // starts in host, its nearest existing parent
        std::string started;
        bool confirmed = Choose(text, [&](TSelectDirDlg& dialog) {
            started = dialog.Directory();
            dialog.OpenFolder(SubFolder(host_, "sub"));
            answer.act(dialog);
        });
        EXPECT_EQ(started, host_) << answer.name;
        EXPECT_EQ(confirmed, answer.confirmed) << answer.name;
        EXPECT_EQ(text, answer.confirmed ? SubFolder(host_, "sub") : host_ + "\\missing")
            << answer.name;
        EXPECT_EQ(application_->ModalForm(), nullptr) << answer.name;
    }
    EXPECT_EQ(errors_, Texts{});
}

TEST_F(SelectDirDlgTest, AltAndALabelsLetterFocusesItsControl) {
    Show();
    std::string text = host_;
    EXPECT_FALSE(Choose(text, [](TSelectDirDlg& d) {
        const struct {
            char letter;
            TWinControl* focused;  // afterwards
        } rows[] = {
            {'r', d.DriveList},                              // "D&rives:"
            {'D', d.DirectoryList},                          // "&Directories:"
            {'R', d.DriveList},     {'n', d.DirectoryList},  // "Directory &Name:"
            {'f', d.DirectoryList},  // "&Files: (*.*)": the list is disabled and takes no focus
            {'x', d.DirectoryList},  // no label marks it
            {'1', d.DirectoryList},
        };
        for (const auto& row : rows) {
            SimulateAltKey(d, row.letter);
            EXPECT_EQ(d.FocusedControl(), row.focused) << "Alt+" << row.letter;
        }
        SimulateClick(*d.CancelButton);
    }));
    EXPECT_EQ(text, host_);
}

// Each group letter case aside, as Windows lists a folder: "alpha" before "Sub".
TEST_F(SelectDirDlgTest, ListsFoldersAndFilesLetterCaseAside) {
    std::filesystem::path folder = scratch_ / "order";
    // Plain character order would put "Beta" and "Sub" before "alpha". Digits are compared as
    // characters, not as numbers, so "10" comes before "9".
    for (const char* name : {"Sub", "alpha", "Beta", "10", "9"})
        std::filesystem::create_directories(folder / name);
    for (const char* name : {"b.txt", "A.txt"}) std::ofstream(folder / name).put('\n');
    TSelectDirDlg dialog;
    ASSERT_TRUE(dialog.OpenFolder(ExistingFolder(AbsoluteFolder(folder.string()))));
    Texts subfolders, files;
    // The outline holds the ancestors as well, and those depend on where the scratch folder lies.
    // The closed glyph picks out just the subfolders.
    for (const TListItem& item : dialog.DirectoryList->Items())
        if (item.Glyph == TListGlyph::ClosedFolder) subfolders.push_back(item.Text);
    for (const TListItem& item : dialog.FileList->Items()) files.push_back(item.Text);
    EXPECT_EQ(subfolders, (Texts{"10", "9", "alpha", "Beta", "Sub"}));
    EXPECT_EQ(files, (Texts{"A.txt", "b.txt"}));
}

TEST_F(SelectDirDlgTest, TheRootKeepsItsSeparator) {
    Show();
    std::string text = host_;
    ASSERT_TRUE(Choose(text, [](TSelectDirDlg& dialog) {
        dialog.OpenFolder(FolderRoot(dialog.Directory()));
        SimulateClick(*dialog.OKButton);
    }));
    EXPECT_EQ(text, FolderRoot(host_));
    EXPECT_EQ(text.back(), kSeparator);
}

// The error goes to the central error box, over the chooser, which stays open where it was.
TEST_F(SelectDirDlgTest, AFolderThatCannotBeEnteredShowsAnErrorAndStays) {
    Show();
    std::string gone = SubFolder(host_, "gone");
    bool chooserEnabledDuringBox = true, mainFormEnabledDuringBox = true;
    std::string directoryAfter;
    std::string text = host_;
    EXPECT_FALSE(Choose(text, [&](TSelectDirDlg& dialog) {
        application_->SetErrorPresenter([&](const std::string&, const std::string& message) {
            errors_.push_back(message);
            chooserEnabledDuringBox = dialog.Enabled();
            mainFormEnabledDuringBox = form_->Enabled();
        });
        EXPECT_FALSE(dialog.OpenFolder(gone));
        directoryAfter = dialog.Directory();
        EXPECT_TRUE(dialog.Enabled());
        EXPECT_TRUE(dialog.IsShowing());
        SimulateClick(*dialog.CancelButton);
    }));
    EXPECT_EQ(directoryAfter, host_);
    ASSERT_EQ(errors_.size(), 1u);
    EXPECT_EQ(errors_[0].rfind("Cannot open folder " + gone + ": ", 0), 0u) << errors_[0];
    EXPECT_EQ(errors_[0].back(), '.');
    EXPECT_FALSE(chooserEnabledDuringBox);
    EXPECT_TRUE(mainFormEnabledDuringBox);  // its own state: the chooser holds it off
}

// A folder on a drive, named in the drive's Windows form with the letter in lower case,
// "c:\...\Host", holding "sub": on Linux in a Wine prefix of the test's own, whose c: is a folder
// of the scratch (and whose d: leads nowhere); on Windows the drive the scratch lies on, c:
// under Wine.
class SelectDirDlgDriveTest : public SelectDirDlgTest {
protected:
    void SetUp() override {
        SelectDirDlgTest::SetUp();
#ifdef _WIN32
        std::filesystem::create_directories(scratch_ / "Games/Host/sub");
        std::string native = ExistingFolder(AbsoluteFolder(scratch_ / "Games/Host"));
        // A bare root such as "C:\" is three characters, so a longer path is needed for a folder
        // on the drive. The next check makes sure it starts with a letter and a colon and is not a
        // network path.
        ASSERT_GT(native.size(), 3u);
        ASSERT_EQ(native[1], ':') << native;
        letter_ = static_cast<char>(std::tolower(static_cast<unsigned char>(native[0])));
        // Changes only the letter, "C:\Games" to "c:\Games", so the tests can tell whether the
        // chooser keeps the form it was given.
        onDrive_ = letter_ + native.substr(1);
#else
        prefix_ = scratch_ / "wine";
        std::filesystem::create_directories(prefix_ + "/drive_c/Games/Host/sub");
        std::filesystem::create_directories(prefix_ + "/dosdevices");
        // A relative link is resolved from the folder it lies in, so "../drive_c" seen from
        // dosdevices is the prefix's own drive_c.
        std::filesystem::create_directory_symlink("../drive_c", prefix_ + "/dosdevices/c:");
        // A link can be made to a target that does not exist. This gives a drive that is defined
        // but cannot be entered.
        std::filesystem::create_directory_symlink(prefix_ + "/missing", prefix_ + "/dosdevices/d:");
        // Set before a test body builds a dialog, since the drives offered come from this prefix.
        wine_.emplace("WINEPREFIX", prefix_.c_str());
        letter_ = 'c';
        onDrive_ = "c:\\Games\\Host";
#endif
        root_ = std::string{letter_, ':', '\\'};
    }

    // The drive list's item for the drive, as "c:".
    int DriveItem(const TSelectDirDlg& dialog) const {
        const Texts& items = dialog.DriveList->Items();
        auto found = std::find(items.begin(), items.end(), std::string{letter_, ':'});
        return found == items.end() ? -1 : static_cast<int>(found - items.begin());
    }

    // Optional because the prefix's path is known only once SetUp has run.
    std::optional<test::ScopedEnv> wine_;
    std::string prefix_, onDrive_, root_;
    char letter_ = 0;
};

TEST_F(SelectDirDlgDriveTest, TextOnADriveStartsInItsWindowsForm) {
    std::string slashed = onDrive_;
    std::replace(slashed.begin(), slashed.end(), '\\', '/');
    std::string upper = onDrive_;
    for (char& c : upper) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    // Slashes are accepted in place of backslashes, and "." and ".." are resolved: "\\sub\\..\\."
    // comes back to the folder itself, and ".." at the root stays at the root. Missing parts are
    // dropped as they are for a path without a drive.
    struct Row {
        std::string text, start;
    } rows[] = {
        {onDrive_, onDrive_},
        {onDrive_ + "\\", onDrive_},
        {slashed + "/", onDrive_},
        {onDrive_ + "\\missing\\deeper", onDrive_},
        {onDrive_ + "\\sub\\..\\.", onDrive_},
        {upper, upper},  // found in any case, and named as typed
        {root_, root_},
        {root_ + "..", root_},
        {upper.substr(0, 3), upper.substr(0, 3)},
    };
    for (const Row& row : rows)
        EXPECT_EQ(TSelectDirDlg::StartFolder(row.text), row.start) << "text '" << row.text << "'";
}

TEST_F(SelectDirDlgDriveTest, ShowsAFolderOnADriveFromTheDrivesRoot) {
    TSelectDirDlg dialog;
    ASSERT_TRUE(dialog.OpenFolder(onDrive_));
    EXPECT_EQ(dialog.Directory(), onDrive_);
    EXPECT_EQ(dialog.DirectoryName->Caption(), onDrive_);
    std::vector<TListItem> items = dialog.DirectoryList->Items();
    int open = dialog.DirectoryList->ItemIndex();
    ASSERT_GE(open, 2);
    ASSERT_EQ(items.size(), static_cast<std::size_t>(open) + 2);
    EXPECT_EQ(items.front(), (TListItem{root_, 0, TListGlyph::OpenFolder}));
    EXPECT_EQ(items[open - 1], (TListItem{"Games", open - 1, TListGlyph::OpenFolder}));
    EXPECT_EQ(items[open], (TListItem{"Host", open, TListGlyph::OpenFolder}));
    EXPECT_EQ(items.back(), (TListItem{"sub", open + 1, TListGlyph::ClosedFolder}));
    EXPECT_EQ(dialog.DriveList->ItemIndex(), DriveItem(dialog));
    EXPECT_EQ(dialog.DriveList->Text(), std::string({letter_, ':'}));

    // What the user opens from there stays in that form, errors included.
    form_->Show();
    dialog.Show();
    ASSERT_TRUE(vorsilan::HandleEventsUntil([&] { return dialog.Active(); }));
    SimulateDoubleClick(*dialog.DirectoryList, open + 1);
    EXPECT_EQ(dialog.Directory(), onDrive_ + "\\sub");
    EXPECT_EQ(dialog.DirectoryName->Caption(), onDrive_ + "\\sub");
    SimulateDoubleClick(*dialog.DirectoryList, 0);
    EXPECT_EQ(dialog.Directory(), root_);
    EXPECT_EQ(dialog.DirectoryList->Items().front(), (TListItem{root_, 0, TListGlyph::OpenFolder}));
    EXPECT_EQ(errors_, Texts{});
    EXPECT_FALSE(dialog.OpenFolder(onDrive_ + "\\gone"));
    ASSERT_EQ(errors_.size(), 1u);
    EXPECT_EQ(errors_[0].rfind("Cannot open folder " + onDrive_ + "\\gone: ", 0), 0u) << errors_[0];
}

TEST_F(SelectDirDlgDriveTest, ReturnsTheFolderOnADriveInItsWindowsForm) {
    Show();
    const struct Row {
        const char* name;
        std::string text;
        std::function<void(TSelectDirDlg&)> act;
        std::string chosen;
    } rows[] = {
        {"OK", onDrive_ + "\\missing", [](TSelectDirDlg& d) { SimulateClick(*d.OKButton); },
         onDrive_},
        {"Enter on the drive root typed", root_,
         [](TSelectDirDlg& d) {
             d.DirectoryList->SetFocus();
             SimulateKey(d, TKey::Return);
         },
         root_},
        {"the root picked in the outline", onDrive_,
         [](TSelectDirDlg& d) {
             SimulateDoubleClick(*d.DirectoryList, 0);
             SimulateClick(*d.OKButton);
         },
         root_},
        {"a subfolder", onDrive_,
         [](TSelectDirDlg& d) {
             SimulateDoubleClick(*d.DirectoryList, d.DirectoryList->ItemIndex() + 1);
             SimulateClick(*d.OKButton);
         },
         onDrive_ + "\\sub"},
        // A drive picked in the list opens its root as Windows names it, the letter upper case.
        {"the drive picked in the list", onDrive_,
         [this](TSelectDirDlg& d) {
             SimulateSelect(*d.DriveList, DriveItem(d));
             EXPECT_EQ(d.DirectoryName->Caption(), d.Directory());
             SimulateClick(*d.OKButton);
         },
         std::string{static_cast<char>(std::toupper(letter_)), ':', '\\'}},
    };
    for (const Row& row : rows) {
        std::string text = row.text;
        EXPECT_TRUE(Choose(text, row.act)) << row.name;
        EXPECT_EQ(text, row.chosen) << row.name;
    }
    EXPECT_EQ(errors_, Texts{});
}

// A drive offered that can no longer be entered: the error box, and the chooser stays in the
// folder still open, its drive shown in the drive list.
TEST_F(SelectDirDlgTest, ADriveThatCannotBeEnteredLeavesTheDriveOfTheOpenFolder) {
    std::filesystem::path target = scratch_ / "drive";
    std::filesystem::create_directories(target);
    const std::string caption = "q:";
#ifdef _WIN32
    ASSERT_TRUE(DefineDosDeviceW(0, L"Q:", target.wstring().c_str()));
    struct Undefine {
        ~Undefine() { DefineDosDeviceW(DDD_REMOVE_DEFINITION, L"Q:", nullptr); }
    } undefine;
#else
    std::filesystem::create_directories(scratch_ / "wine/dosdevices");
    std::filesystem::create_directory_symlink(target, scratch_ / "wine/dosdevices/q:");
    test::ScopedEnv wine("WINEPREFIX", (scratch_ / "wine").c_str());
#endif
    TSelectDirDlg dialog;
    int drive = -1;
    for (int i = 0; i < static_cast<int>(dialog.Drives().size()); ++i)
        if (dialog.Drives()[i].Caption == caption) drive = i;
    ASSERT_GE(drive, 0) << "no drive " << caption;
    ASSERT_TRUE(dialog.OpenFolder(host_));
    const std::string shown = dialog.DriveList->Text();
    ASSERT_NE(shown, caption);
    std::filesystem::remove(target);

    form_->Show();
    dialog.Show();
    ASSERT_TRUE(vorsilan::HandleEventsUntil([&] { return dialog.Active(); }));
    SimulateSelect(*dialog.DriveList, drive);
    ASSERT_EQ(errors_.size(), 1u);
    EXPECT_EQ(errors_[0].rfind("Cannot open folder ", 0), 0u) << errors_[0];
    EXPECT_EQ(dialog.Directory(), host_);
    EXPECT_EQ(dialog.DriveList->Text(), shown);
}

#ifdef _WIN32
TEST_F(SelectDirDlgTest, RaisesForADriveItCannotEnterBeforeItOpens) {
    std::string letter;
    for (char c = 'q'; c <= 'y' && letter.empty(); ++c)
        if (ExistingFolder(std::string{c, ':', '\\'}).empty()) letter = std::string{c};
    ASSERT_FALSE(letter.empty());
    std::string folder = letter + ":\\nowhere";
    EXPECT_THROW(SelectDirectory(folder), Exception);
    EXPECT_EQ(folder, letter + ":\\nowhere");
    EXPECT_EQ(application_->ModalForm(), nullptr);
}
#else
// The mount point that holds folder: the highest folder above it on the same device.
std::string MountPointOf(std::string folder) {
    struct stat at = {}, above = {};
    while (folder != "/" && ::stat(folder.c_str(), &at) == 0) {
        std::string parent = std::filesystem::path(folder).parent_path();
        if (::stat(parent.c_str(), &above) != 0 || above.st_dev != at.st_dev) break;
        folder = parent;
    }
    return folder;
}

// The prefix's drives follow the root as letters; a Linux path, even one inside a drive's
// folder, stays a Linux path.
TEST_F(SelectDirDlgDriveTest, WineDrivesAreOfferedAsLettersAfterTheRoot) {
    std::string driveC = ExistingFolder(prefix_ + "/drive_c");
    TSelectDirDlg dialog;
    ASSERT_GE(dialog.Drives().size(), 2u);
    EXPECT_EQ(dialog.Drives()[0], (TDrive{"/", "/"}));
    EXPECT_EQ(dialog.Drives()[1], (TDrive{"c:", "C:\\"}));
    EXPECT_EQ(dialog.DriveList->Items()[1], "c:");
    for (const TDrive& drive : dialog.Drives()) EXPECT_NE(drive.Caption, "d:");

    EXPECT_EQ(TSelectDirDlg::StartFolder(driveC + "/Games/Host/missing"), driveC + "/Games/Host");
    ASSERT_TRUE(dialog.OpenFolder(driveC + "/Games"));
    EXPECT_EQ(dialog.Directory(), driveC + "/Games");
    EXPECT_EQ(dialog.DirectoryList->Items().front().Text, "/");
    // The drive shown is the volume the test's folder is on (/tmp is one on many systems), or
    // the root when that is a mount of no device.
    std::string volume = MountPointOf(driveC + "/Games");
    bool isDrive = std::any_of(dialog.Drives().begin(), dialog.Drives().end(),
                               [&](const TDrive& drive) { return drive.Root == volume; });
    EXPECT_EQ(dialog.DriveList->Text(), isDrive ? volume : "/") << volume;

    // A drive whose folder is missing cannot be entered, as a missing drive on Windows: the
    // error comes before the chooser opens (and should one open, it is cancelled).
    try {
        TSelectDirDlg::StartFolder("d:\\GPL");
        ADD_FAILURE() << "no error for d:";
    } catch (const Exception& error) {
        EXPECT_EQ(error.Message().rfind("Cannot open folder d:\\: ", 0), 0u) << error.Message();
    }
    vorsilan::CallFromTheLoop([this] {
        if (auto* opened = dynamic_cast<TSelectDirDlg*>(application_->ModalForm()))
            SimulateClick(*opened->CancelButton);
    });
    std::string folder = "d:\\GPL";
    EXPECT_THROW(SelectDirectory(folder), Exception);
    EXPECT_EQ(folder, "d:\\GPL");
    EXPECT_EQ(application_->ModalForm(), nullptr);
}
#endif

}  // namespace
}  // namespace vorsilan::tests
