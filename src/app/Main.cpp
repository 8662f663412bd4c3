#include "Main.h"

#include "platform/Conversion.h"
#include "platform/FileExists.h"
#include "platform/IniFile.h"
#include "ui/qt/SelectDirDlg.h"
#include "ui_Main.h"

using vorsilan::RootKey;
using vorsilan::TIniFile;
using vorsilan::TRegistry;

TdlgMain* dlgMain = nullptr;

namespace {

constexpr const char* kStoreKey = "\\Software\\Harvask";
constexpr const char* kSection = "COMMUNICATIONS";
constexpr const char* kClientKey = "net_mdm_client_send_every";
constexpr const char* kServerKey = "net_mdm_server_send_every";

std::string Utf8(const QString& text) {
    return text.toStdString();
}
QString FromUtf8(const std::string& text) {
    return QString::fromStdString(text);
}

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

// The glyphs and the icon are compiled into this library; a static library's resources must be
// registered by hand, or the linker drops them.
static void RegisterResources() {
    Q_INIT_RESOURCE(vorsilan);
}

TdlgMain::TdlgMain(QWidget* parent) : TForm(parent), ui_(std::make_unique<Ui::TdlgMain>()) {
    RegisterResources();
    ui_->setupUi(this);
    pnTop = ui_->pnTop;
    pnBottom = ui_->pnBottom;
    btnOk = ui_->btnOk;
    btnCancel = ui_->btnCancel;
    pnStrip = ui_->pnStrip;
    rgTipus = ui_->rgTipus;
    Label2 = ui_->Label2;
    edKonyvtar = ui_->edKonyvtar;
    SpeedButton1 = ui_->SpeedButton1;
    setAutoFillBackground(true);
    setBackgroundRole(QPalette::Button);
    // The window may grow; below its designed size the buttons would run over the folder edit.
    setMinimumSize(size());
    CaptureDesign();
    SelectDirectory = [](QString& folder) { return vorsilan::SelectDirectory(folder, 0, 0); };

    Bind(SpeedButton1, &QAbstractButton::clicked, &TdlgMain::SpeedButton1Click);
    Bind(btnOk, &QAbstractButton::clicked, &TdlgMain::btnOkClick);
    Bind(btnCancel, &QAbstractButton::clicked, &TdlgMain::btnCancelClick);
}

TdlgMain::~TdlgMain() {
    if (dlgMain == this) dlgMain = nullptr;
}

std::string TdlgMain::CoreIniPath() const {
    return Utf8(edKonyvtar->Text()) + "\\Core.ini";
}

void TdlgMain::FormShow(QObject* /*Sender*/) {
    LoadStoredChoices();
    CheckFolder();
    Bind(edKonyvtar, &vorsilan::TEdit::Change, &TdlgMain::edKonyvtarChange);
}

void TdlgMain::LoadStoredChoices() {
    RegistryScope scope(Registry);
    if (Registry->KeyExists(kStoreKey)) {
        Registry->OpenKey(kStoreKey);
        edKonyvtar->SetText(FromUtf8(Registry->ReadString("Path")));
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
    rgTipus->setEnabled(vorsilan::FileExists(CoreIniPath()));
    btnOk->setEnabled(vorsilan::FileExists(CoreIniPath()));
    emit FolderChecked();
}

void TdlgMain::edKonyvtarChange(QObject* /*Sender*/) {
    CheckFolder();
}

void TdlgMain::SpeedButton1Click(QObject* /*Sender*/) {
    SelectedFolder = edKonyvtar->Text();
    if (SelectDirectory(SelectedFolder)) edKonyvtar->SetText(SelectedFolder);
    CheckFolder();
}

void TdlgMain::btnOkClick(QObject* /*Sender*/) {
    // The INI accessor lives until the stored choices are saved, and goes on any error.
    TIniFile ini(CoreIniPath());
    UpdateCoreIni(ini);
    SaveStoredChoices();
    close();
}

void TdlgMain::UpdateCoreIni(const TIniFile& ini) {
    const char* rate = nullptr;
    switch (rgTipus->ItemIndex()) {
        case 0: rate = "3"; break;  // 36 FPS
        case 1: rate = "5"; break;  // 60 FPS: 3 : 5 = 36 : 60
        default: return;            // no selection: the file is left alone
    }
    ini.WriteString(kSection, kClientKey, rate);
    ini.WriteString(kSection, kServerKey, rate);
}

void TdlgMain::SaveStoredChoices() {
    RegistryScope scope(Registry);
    Registry->OpenKey(kStoreKey);
    Registry->WriteString("Path", Utf8(edKonyvtar->Text()));
    Registry->WriteString("Type", vorsilan::IntToStr(rgTipus->ItemIndex()));
    Registry->CloseKey();
}

void TdlgMain::btnCancelClick(QObject* /*Sender*/) {
    close();
}

QList<QWidget*> TdlgMain::TabStops() const {
    QList<QWidget*> stops;
    if (rgTipus->isEnabled() && rgTipus->ItemIndex() >= 0)
        stops << rgTipus->Button(rgTipus->ItemIndex());
    stops << edKonyvtar;
    if (btnOk->isEnabled()) stops << btnOk;
    stops << btnCancel;
    return stops;
}

QWidget* TdlgMain::FirstFocus() const {
    return TabStops().first();
}
