#pragma once

#include <QString>
#include <functional>
#include <memory>

#include "platform/IniFile.h"
#include "platform/Registry.h"
#include "ui/qt/Form.h"

namespace vorsilan {
class TBitBtn;
class TEdit;
class TLabel;
class TPanel;
class TRadioGroup;
class TSpeedButton;
}  // namespace vorsilan
namespace Ui {
class TdlgMain;
}

// The program's one dialog: the host folder, the frame rate, OK and Cancel.
class TdlgMain : public vorsilan::TForm {
    Q_OBJECT
public:
    explicit TdlgMain(QWidget* parent = nullptr);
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

    // The directory chooser the browse button runs; tests answer it in the user's place.
    std::function<bool(QString& folder)> SelectDirectory;

    void SpeedButton1Click(QObject* Sender);
    void FormShow(QObject* Sender) override;
    void btnCancelClick(QObject* Sender);
    void btnOkClick(QObject* Sender);
    void edKonyvtarChange(QObject* Sender);

signals:
    // After every folder check; lets a test count them.
    void FolderChecked();

protected:
    QList<QWidget*> TabStops() const override;
    QWidget* FirstFocus() const override;

private:
    void CheckFolder();
    std::string CoreIniPath() const;
    void LoadStoredChoices();
    void UpdateCoreIni(const vorsilan::TIniFile& ini);
    void SaveStoredChoices();

    QString SelectedFolder;
    std::unique_ptr<vorsilan::TRegistry> Registry;
    std::unique_ptr<Ui::TdlgMain> ui_;
};

// The main dialog, once the program has created it.
extern TdlgMain* dlgMain;
