#include "CommandLine.h"
#include "Main.h"
#include "ui/Application.h"

int main(int argc, char** argv) {
    // Options are answered before the widgetset starts, so they open no window and need no
    // display.
    if (auto answer = vorsilan::AnswerCommandLine(vorsilan::ProgramArguments(argc, argv))) {
        if (!vorsilan::WriteToConsole(answer->stream, answer->text))
            return answer->exitCode == vorsilan::ExitSuccess ? vorsilan::ExitWriteFailed
                                                             : answer->exitCode;
        return answer->exitCode;
    }
    vorsilan::TApplication application;
    dlgMain = new TdlgMain;
    application.CreateForm(dlgMain);
    return application.Run();
}
