#include "Main.h"

#include <functional>

#include "MainForm.h"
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

TdlgMain::TdlgMain()
    : TForm(TdlgMainForm),
      pnTop(Bind(TdlgMainControls::pnTop)),
      pnBottom(Bind(TdlgMainControls::pnBottom)),
      btnOk(Bind(TdlgMainControls::btnOk)),
      btnCancel(Bind(TdlgMainControls::btnCancel)),
      pnStrip(Bind(TdlgMainControls::pnStrip)),
      rgTipus(Bind(TdlgMainControls::rgTipus)),
      Label2(Bind(TdlgMainControls::Label2)),
      edKonyvtar(Bind(TdlgMainControls::edKonyvtar)),
      SpeedButton1(Bind(TdlgMainControls::SpeedButton1)) {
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
    const char* rate = nullptr;
    switch (rgTipus->ItemIndex()) {
        case 0: rate = "3"; break;  // 36 FPS
        case 1: rate = "5"; break;  // 60 FPS: 3 : 5 = 36 : 60
        default: return;            // no selection: the file is left alone
    }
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
