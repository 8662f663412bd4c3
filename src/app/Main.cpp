#include "Main.h"

#include <functional>
#include <iterator>
#include <string_view>

#include "FrameRates.h"
#include "platform/Conversion.h"
#include "platform/FileExists.h"
#include "platform/IniFile.h"
#include "ui/SelectDirDlg.h"

using vorsilan::RootKey;
using vorsilan::TIniFile;
using vorsilan::TRegistry;

TdlgMain* dlgMain = nullptr;

namespace {

constexpr const char* kStoreKey = "\\Software\\Harvask";
constexpr const char* kSection = "COMMUNICATIONS";
constexpr const char* kClientKey = "net_mdm_client_send_every";
constexpr const char* kServerKey = "net_mdm_server_send_every";

// The radio group's items are the frame rates, so that its item index, the stored Type, picks
// the rate OK writes: a rate added to one and not the other does not build.
static_assert(AreFrameRateCaptions(TdlgMainItems::rgTipus),
              "Main.ui's rgTipus items are the captions of kFrameRates, in its order");

// Keeps the registry accessor for the length of one handler's registry work, and frees it when
// that work ends, by error or not.
class RegistryScope {
public:
    explicit RegistryScope(std::unique_ptr<TRegistry>& slot) : slot_(slot) {
        slot_ = std::make_unique<TRegistry>();
        slot_->SetRootKey(RootKey::LocalMachine);
    }
    RegistryScope(const RegistryScope&) = delete;
    RegistryScope& operator=(const RegistryScope&) = delete;
    ~RegistryScope() { slot_.reset(); }

private:
    std::unique_ptr<TRegistry>& slot_;
};

}  // namespace

TdlgMain::TdlgMain() : TForm(TdlgMainForm), TdlgMainControls(this) {
    // The window may grow; below its stored size the buttons would run over the folder edit.
    SetMinimumClientSize(ClientWidth(), ClientHeight());
    OnShow = std::bind_front(&TdlgMain::FormShow, this);
    SpeedButton1->OnClick = std::bind_front(&TdlgMain::SpeedButton1Click, this);
    btnOk->OnClick = std::bind_front(&TdlgMain::btnOkClick, this);
    btnCancel->OnClick = std::bind_front(&TdlgMain::btnCancelClick, this);
}

TdlgMain::~TdlgMain() {
    if (dlgMain == this) dlgMain = nullptr;
}

std::string TdlgMain::CoreIniPath() const {
    return edKonyvtar->Text() + "\\Core.ini";
}

void TdlgMain::FormShow(TObject* /*Sender*/) {
    LoadStoredChoices();
    CheckFolder();
    edKonyvtar->OnChange = std::bind_front(&TdlgMain::edKonyvtarChange, this);
}

void TdlgMain::LoadStoredChoices() {
    RegistryScope scope(Registry);
    if (Registry->KeyExists(kStoreKey)) {
        Registry->OpenKey(kStoreKey);
        edKonyvtar->SetText(Registry->ReadString("Path"));
        rgTipus->SetItemIndex(vorsilan::StrToInt(Registry->ReadString("Type")));
        Registry->CloseKey();
    } else {
        edKonyvtar->SetText("c:\\");
        Registry->CreateKey(kStoreKey);
        Registry->OpenKey(kStoreKey);
        Registry->WriteString("Path", "c:\\");
        Registry->WriteString("Type", "0");
        rgTipus->SetItemIndex(0);
    }
}

void TdlgMain::CheckFolder() {
    // Two separate tests, the group first: each control reflects the folder as it was when set.
    rgTipus->SetEnabled(vorsilan::FileExists(CoreIniPath()));
    btnOk->SetEnabled(vorsilan::FileExists(CoreIniPath()));
}

void TdlgMain::edKonyvtarChange(TObject* /*Sender*/) {
    CheckFolder();
}

void TdlgMain::SpeedButton1Click(TObject* /*Sender*/) {
    SelectedFolder = edKonyvtar->Text();
    if (vorsilan::SelectDirectory(SelectedFolder)) edKonyvtar->SetText(SelectedFolder);
    CheckFolder();
}

void TdlgMain::btnOkClick(TObject* /*Sender*/) {
    // The INI accessor lives until the stored choices are saved, and goes on any error.
    TIniFile ini(CoreIniPath());
    UpdateCoreIni(ini);
    SaveStoredChoices();
    Close();
}

void TdlgMain::UpdateCoreIni(const TIniFile& ini) {
    const int choice = rgTipus->ItemIndex();
    if (choice < 0 || choice >= std::ssize(kFrameRates)) return;  // no selection: left alone
    const std::string_view rate = kFrameRates[choice].SendEvery;
    // Both keys in one change of the file: a crash never leaves them apart.
    const vorsilan::IniValue keys[] = {{kSection, kClientKey, rate}, {kSection, kServerKey, rate}};
    ini.WriteStrings(keys);
}

void TdlgMain::SaveStoredChoices() {
    RegistryScope scope(Registry);
    Registry->OpenKey(kStoreKey);
    // One save of the store for both; on Windows, two writes, the folder first
    // (docs/settings-store.md).
    const vorsilan::RegString choices[] = {{"Path", edKonyvtar->Text()},
                                           {"Type", vorsilan::IntToStr(rgTipus->ItemIndex())}};
    Registry->WriteStrings(choices);
    Registry->CloseKey();
}

void TdlgMain::btnCancelClick(TObject* /*Sender*/) {
    Close();
}
