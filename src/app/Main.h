#pragma once

#include <memory>
#include <string>

#include "platform/IniFile.h"
#include "platform/Registry.h"
#include "ui/BitBtn.h"
#include "ui/Edit.h"
#include "ui/Form.h"
#include "ui/Label.h"
#include "ui/Panel.h"
#include "ui/RadioGroup.h"
#include "ui/SpeedButton.h"

using vorsilan::TObject;

// The program's one dialog: the host folder, the frame rate, OK and Cancel.
class TdlgMain : public vorsilan::TForm {
public:
    // Creates the dialog from its stored form, hidden.
    TdlgMain();
    ~TdlgMain() override;

    // The controls of the stored form, in declaration order.
    vorsilan::TPanel* pnTop;
    vorsilan::TPanel* pnBottom;
    vorsilan::TBitBtn* btnOk;
    vorsilan::TBitBtn* btnCancel;
    vorsilan::TPanel* pnStrip;
    vorsilan::TRadioGroup* rgTipus;
    vorsilan::TLabel* Label2;
    vorsilan::TEdit* edKonyvtar;
    vorsilan::TSpeedButton* SpeedButton1;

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
