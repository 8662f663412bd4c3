#include "Main.h"
#include "ui/Application.h"

int main() {
    vorsilan::TApplication application;
    dlgMain = new TdlgMain;
    application.CreateForm(dlgMain);
    return application.Run();
}
