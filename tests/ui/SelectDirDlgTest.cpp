// The directory chooser, on whichever widgetset the test is built with: where it starts, what it
// shows, what it returns, and how it reports a folder it cannot enter.
#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "ComponentsTest.h"
#include "platform/Exception.h"
#include "support/TempFolder.h"
#include "ui/SelectDirDlg.h"

namespace vorsilan::tests {
namespace {

using Texts = std::vector<std::string>;

#ifdef _WIN32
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
        std::ofstream(scratch_ / "host/Core.ini").put('\n');
        host_ = ExistingFolder(AbsoluteFolder(scratch_ / "host"));
        ASSERT_FALSE(host_.empty());
    }

    // Runs SelectDirectory on text while answer works the chooser from inside its loop.
    bool Choose(std::string& text, std::function<void(TSelectDirDlg&)> answer) {
        bool answered = false;
        application_->QueueCall([&] {
            TSelectDirDlg* dialog = TSelectDirDlg::Running();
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
    ASSERT_TRUE(application_->ProcessMessagesUntil([&] { return dialog.Active(); }));
    dialog.DirectoryList->SimulateDoubleClick(open + 2);
    EXPECT_EQ(dialog.Directory(), SubFolder(host_, "sub"));
    EXPECT_EQ(dialog.DirectoryList->Items().back().Text, "sub");
    EXPECT_EQ(dialog.DirectoryList->ItemIndex(), open + 1);
    EXPECT_EQ(dialog.FileList->Items(), std::vector<TListItem>{});
    dialog.DirectoryList->SimulateDoubleClick(open);
    EXPECT_EQ(dialog.Directory(), host_);
    // Picking a drive opens its root.
    dialog.DriveList->SimulateSelect(0);
    EXPECT_EQ(dialog.Directory(), dialog.Drives()[0].Root);
    EXPECT_EQ(dialog.DriveList->ItemIndex(), 0);
    EXPECT_EQ(errors_, Texts{});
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
        {"OK", true, [](TSelectDirDlg& d) { d.OKButton->SimulateClick(); }},
        {"Enter in the folder list", true,
         [](TSelectDirDlg& d) {
             d.DirectoryList->SetFocus();
             d.SimulateKey(TKey::Return);
         }},
        {"Cancel", false, [](TSelectDirDlg& d) { d.CancelButton->SimulateClick(); }},
        {"Escape", false,
         [](TSelectDirDlg& d) {
             d.DirectoryList->SetFocus();
             d.SimulateKey(TKey::Escape);
         }},
        {"close box", false, [](TSelectDirDlg& d) { d.SimulateCloseBox(); }},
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
        EXPECT_EQ(TSelectDirDlg::Running(), nullptr) << answer.name;
    }
    EXPECT_EQ(errors_, Texts{});
}

TEST_F(SelectDirDlgTest, TheRootKeepsItsSeparator) {
    Show();
    std::string text = host_;
    ASSERT_TRUE(Choose(text, [](TSelectDirDlg& dialog) {
        dialog.OpenFolder(FolderRoot(dialog.Directory()));
        dialog.OKButton->SimulateClick();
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
        dialog.CancelButton->SimulateClick();
    }));
    EXPECT_EQ(directoryAfter, host_);
    ASSERT_EQ(errors_.size(), 1u);
    EXPECT_EQ(errors_[0].rfind("Cannot open folder " + gone + ": ", 0), 0u) << errors_[0];
    EXPECT_EQ(errors_[0].back(), '.');
    EXPECT_FALSE(chooserEnabledDuringBox);
    EXPECT_TRUE(mainFormEnabledDuringBox);  // its own state: the chooser holds it off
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
    EXPECT_EQ(TSelectDirDlg::Running(), nullptr);
}
#else
TEST_F(SelectDirDlgTest, WineDrivesAreOfferedAsLettersAndStartTheHostsFolder) {
    std::string prefix = scratch_ / "wine";
    std::filesystem::create_directories(prefix + "/drive_c/GPL");
    std::filesystem::create_directories(prefix + "/dosdevices");
    std::filesystem::create_directory_symlink("../drive_c", prefix + "/dosdevices/c:");
    // A drive that leads nowhere.
    std::filesystem::create_directory_symlink(prefix + "/missing", prefix + "/dosdevices/d:");
    const char* saved = std::getenv("WINEPREFIX");
    std::string before = saved ? saved : "";
    setenv("WINEPREFIX", prefix.c_str(), 1);
    std::string driveC = ExistingFolder(prefix + "/drive_c");
    {
        TSelectDirDlg dialog;
        ASSERT_GE(dialog.Drives().size(), 2u);
        EXPECT_EQ(dialog.Drives()[0], (TDrive{"/", "/"}));
        EXPECT_EQ(dialog.Drives()[1], (TDrive{"c:", driveC}));
        EXPECT_EQ(dialog.DriveList->Items()[1], "c:");
        for (const TDrive& drive : dialog.Drives()) EXPECT_NE(drive.Caption, "d:");
        // The default folder text "c:\" starts the chooser on the Wine C: drive.
        EXPECT_EQ(TSelectDirDlg::StartFolder("c:\\"), driveC);
        EXPECT_EQ(TSelectDirDlg::StartFolder("C:\\GPL\\missing"), driveC + "/GPL");
        EXPECT_EQ(TSelectDirDlg::StartFolder("c:\\gpl"), driveC + "/GPL");  // in another case
        dialog.OpenFolder(TSelectDirDlg::StartFolder("C:\\GPL"));
        EXPECT_EQ(dialog.DriveList->Text(), "c:");
    }
    if (saved)
        setenv("WINEPREFIX", before.c_str(), 1);
    else
        unsetenv("WINEPREFIX");
}
#endif

}  // namespace
}  // namespace vorsilan::tests
