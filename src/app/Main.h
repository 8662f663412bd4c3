#pragma once

#include <memory>
#include <string>

#include "MainForm.h"
#include "platform/IniFile.h"
#include "platform/Registry.h"

using vorsilan::TObject;

// The program's one dialog: the host folder, the frame rate, OK and Cancel. Its controls are the
// members of its stored form's set (MainForm.h, generated from Main.ui), by their names there.
class TdlgMain : public vorsilan::TForm, public TdlgMainControls {
public:
    // Creates the dialog from its stored form, hidden.
    TdlgMain();
    ~TdlgMain() override;

    void SpeedButton1Click(TObject* Sender);
    void FormShow(TObject* Sender);
    void btnCancelClick(TObject* Sender);
    void btnOkClick(TObject* Sender);
    void edKonyvtarChange(TObject* Sender);

protected:
    // The folder check: the rate and OK are enabled while the folder holds Core.ini. Virtual, so
    // that a dialog derived from this one (a test's) sees each check.
    virtual void CheckFolder();

private:
    std::string CoreIniPath() const;
    void LoadStoredChoices();
    void UpdateCoreIni(const vorsilan::TIniFile& ini);
    void SaveStoredChoices();

    std::string SelectedFolder;
    std::unique_ptr<vorsilan::TRegistry> Registry;
};

// The main dialog, once the program has created it.
extern TdlgMain* dlgMain;
