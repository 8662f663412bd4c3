#pragma once

// What every case of the dialog's behaviour starts from: a fresh dialog over a fresh folder, and
// the helpers the cases share. The cases are written once against the component layer, so that
// the same ones run on every widgetset; each file holds one behaviour of the dialog.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "Main.h"
#include "TestStore.h"
#include "support/TempFolder.h"
#include "support/Utf16.h"
#include "support/ui/TestHooks.h"
#include "ui/Application.h"
#include "ui/SelectDirDlg.h"

namespace dialog_test {

namespace fs = std::filesystem;
using vorsilan::TApplication;
using vorsilan::TBevelCut;
using vorsilan::TBitBtn;
using vorsilan::TControl;
using vorsilan::TKey;
using vorsilan::TRect;
using vorsilan::TWinControl;
using vorsilan::test::ReadBytes;
using vorsilan::test::Regedit5Bytes;

using Errors = std::vector<std::string>;

inline const std::string kDefaultStore = Regedit5Bytes(
    "Windows Registry Editor Version 5.00\r\n\r\n[HKEY_LOCAL_MACHINE\\Software\\Harvask]\r\n"
    "\"Path\"=\"c:\\\\\"\r\n\"Type\"=\"0\"\r\n");

inline void WriteAll(const std::string& path, const std::string& bytes) {
    fs::create_directories(fs::path(path).parent_path());
    vorsilan::test::WriteBytes(path, bytes);
}

inline std::string ReadAll(const std::string& path) {
    return fs::exists(path) ? ReadBytes(path) : std::string("(missing)");
}

// A store line holding a text value, with backslashes and quotes escaped.
inline std::string StoreLine(const std::string& name, const std::string& text) {
    std::string escaped;
    for (char c : text) {
        if (c == '\\' || c == '"') escaped += '\\';
        escaped += c;
    }
    return "\"" + name + "\"=\"" + escaped + "\"\n";
}

// Whether a file made read-only can still be opened for writing: Wine run by root maps the
// read-only attribute to the file's mode, which root's writes pass.
inline bool WritableDespiteReadOnly([[maybe_unused]] const std::string& path) {
#ifdef _WIN32
    HANDLE file = CreateFileA(path.c_str(), GENERIC_WRITE, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                              FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) return false;
    CloseHandle(file);
    return true;
#else
    return false;  // the Linux writer refuses read-only files itself, for root too
#endif
}

// The dialog as it is, counting its folder checks.
class CountingDlgMain : public TdlgMain {
public:
    explicit CountingDlgMain(int& checks) : checks_(checks) {}

protected:
    void CheckFolder() override {
        TdlgMain::CheckFolder();
        ++checks_;
    }

private:
    int& checks_;
};

inline std::string NameOf(const TControl* control) {
    return control ? control->Name() : std::string("(none)");
}

// A fresh dialog over a fresh folder: its own store (XDG_CONFIG_HOME), no Wine drives unless a
// test adds them, and a current folder where "c:\" names nothing. The error box only records.
class MainTest : public ::testing::Test {
protected:
    void SetUp() override {
        config_.emplace("XDG_CONFIG_HOME", (dir_ / "config").c_str());
        wine_.emplace("WINEPREFIX", (dir_ / "wine").c_str());
        previousFolder_ = fs::current_path();
        fs::current_path(dir_.Path());
        WriteAll(CoreIni(), "[COMMUNICATIONS]\r\nnet_mdm_client_send_every=3\r\nport=1\r\n");
        application_ = std::make_unique<TApplication>();
        application_->SetErrorPresenter(
            [this](const std::string& caption, const std::string& text) {
                EXPECT_EQ(caption, "vorsilan_app_tests");
                EXPECT_FALSE(form_->Enabled());  // the dialog is disabled while the box is up
                errors_.push_back(text);
            });
        form_ = new CountingDlgMain(checks_);
        dlgMain = form_;
        application_->CreateForm(form_);
    }

    void TearDown() override {
        vorsilan::SetDirectoryChooser({});
        application_.reset();
        form_ = nullptr;
        fs::current_path(previousFolder_);
        wine_.reset();
        config_.reset();
    }

    std::string StorePath() const { return dir_ / "config/vorsilan/registry.reg"; }
    std::string Host() const { return dir_ / "host"; }
    std::string CoreIni() const { return Host() + "/Core.ini"; }
    void StoreChoices(const std::string& values) {
        store_.Write("REGEDIT4\n\n[HKEY_LOCAL_MACHINE\\Software\\Harvask]\n" + values);
    }
    void Show() {
        form_->Show();
        ASSERT_TRUE(vorsilan::HandleEventsUntil([this] { return form_->Active(); }));
    }
    void ClickOk() { SimulateClick(*form_->btnOk); }
    TWinControl* Focused() const { return form_->FocusedControl(); }

    vorsilan::test::TempFolder dir_;
    vorsilan::test::TestStore store_{dir_.Path()};
    std::optional<vorsilan::test::ScopedEnv> config_, wine_;
    fs::path previousFolder_;
    std::unique_ptr<TApplication> application_;
    TdlgMain* form_ = nullptr;
    Errors errors_;
    int checks_ = 0;
};

}  // namespace dialog_test
