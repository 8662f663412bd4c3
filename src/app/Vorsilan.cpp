#include "CommandLine.h"
#include "Main.h"
#include "platform/ExecutablePath.h"
#include "ui/Application.h"
#include "ui/Messages.h"

int main(int argc, char** argv) {
    // Options are answered before the widgetset starts, so they open no window and need no
    // display. Where there is nowhere to write them (vorsilan.exe started from Explorer), they
    // show in a box captioned as the program's error box is.
    if (auto answer = vorsilan::AnswerCommandLine(vorsilan::ProgramArguments(argc, argv))) {
        std::string title = vorsilan::ApplicationTitle(vorsilan::RunningExecutablePath());
        if (!vorsilan::WriteToConsole(answer->stream, answer->text, title))
            return answer->exitCode == vorsilan::ExitSuccess ? vorsilan::ExitWriteFailed
                                                             : answer->exitCode;
        return answer->exitCode;
    }
    vorsilan::TApplication application;
    dlgMain = new TdlgMain;
    application.CreateForm(dlgMain);
    return application.Run();
}
