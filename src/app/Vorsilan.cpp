#include <QApplication>
#include <QFont>
#include <QIcon>

#include "Main.h"
#include "ui/qt/Application.h"
#include "ui/qt/Xpm.h"

int main(int argc, char* argv[]) {
    QApplication qt(argc, argv);
    // The form asks for the original's "MS Sans Serif"; name the closest faces a Linux desktop has.
    QFont::insertSubstitutions("MS Sans Serif",
                               {"Microsoft Sans Serif", "Liberation Sans", "Arial", "DejaVu Sans"});
    // The icon resource, and its twice-as-large drawing for screens scaled to 2x.
    QIcon icon(vorsilan::LoadXpm(":/icons/MAINICON.xpm"));
    icon.addPixmap(vorsilan::LoadXpm(":/icons/MAINICON@2x.xpm"));
    QApplication::setWindowIcon(icon);

    vorsilan::TApplication application;
    dlgMain = new TdlgMain;
    application.CreateForm(dlgMain);
    return application.Run();
}
