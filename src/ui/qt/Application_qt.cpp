// The Qt application, its loop, the screen and the error box.
#include <QApplication>
#include <QEventLoop>
#include <QFileInfo>
#include <QFont>
#include <QIcon>
#include <QMessageBox>
#include <QScreen>
#include <QTimer>
#include <cstdio>
#include <cstdlib>
#include <memory>

#include "Accessibility_qt.h"
#include "Glyph_qt.h"
#include "Widgetset_qt.h"
#include "platform/ExecutablePath.h"
#include "ui/Form.h"
#include "ui/Widgetset.h"

namespace vorsilan {

using namespace qtws;

namespace {

bool running = false;
// The QApplication this widgetset made, when no one else had; it goes with the application
// object, while Qt's own globals still stand.
std::unique_ptr<QApplication> owned;
const QCoreApplication* configured = nullptr;

// Whether Qt has a display to try: a platform named, an X display or a Wayland one (the socket a
// Wayland client finds by default included). Which one it takes is Qt's choice.
bool AnyDisplay() {
    for (const char* name : {"QT_QPA_PLATFORM", "DISPLAY", "WAYLAND_DISPLAY", "WAYLAND_SOCKET"})
        if (!qEnvironmentVariableIsEmpty(name)) return true;
    return !qEnvironmentVariableIsEmpty("XDG_RUNTIME_DIR") &&
           QFileInfo::exists(qEnvironmentVariable("XDG_RUNTIME_DIR") + "/wayland-0");
}

void CreateQApplication() {
    // With no display of any kind Qt would abort; the program says so in one line and fails.
    if (!AnyDisplay()) {
        std::fputs("vorsilan: cannot open a window: no display\n", stderr);
        std::exit(1);
    }
    // The program takes no command line: Qt sees only the program's own path, which also names
    // the window class that desktops match the launcher by.
    static std::string program = [] {
        std::string path = RunningExecutablePath();
        return path.empty() ? std::string("vorsilan") : path;
    }();
    static int argc = 1;
    static char* argv[] = {program.data(), nullptr};
    owned = std::make_unique<QApplication>(argc, argv);
}

}  // namespace

namespace widgetset {

void Initialize() {
    if (QApplication::instance() == nullptr) CreateQApplication();
    if (configured == QApplication::instance()) return;
    configured = QApplication::instance();
    // The loop ends when the main form closes, not when a box over a hidden form does.
    QApplication::setQuitOnLastWindowClosed(false);
    qtws::InstallAccessibility();
    // The form asks for "MS Sans Serif"; name the closest faces a Linux desktop has.
    QFont::insertSubstitutions("MS Sans Serif",
                               {"Microsoft Sans Serif", "Liberation Sans", "Arial", "DejaVu Sans"});
    // The icon resource, and its twice-as-large drawing for screens scaled to 2x.
    QIcon icon(LoadXpm(":/icons/MAINICON.xpm"));
    if (!icon.isNull()) {
        icon.addPixmap(LoadXpm(":/icons/MAINICON@2x.xpm"));
        QApplication::setWindowIcon(icon);
    }
}

void Finalize() {
    if (!owned) return;
    configured = nullptr;
    owned.reset();
}

void RunLoop() {
    running = true;
    QApplication::exec();
    running = false;
}

void Terminate() {
    if (running) QApplication::exit(0);
}

void ProcessMessages() {
    QApplication::processEvents();
}

bool ProcessMessagesUntil(const std::function<bool()>& done, int timeoutMs) {
    QEventLoop loop;
    QTimer timeout;
    timeout.setSingleShot(true);
    timeout.start(timeoutMs);
    QApplication::processEvents();
    while (!done()) {
        if (!timeout.isActive()) return false;
        loop.processEvents(QEventLoop::WaitForMoreEvents);  // the timer wakes it at the latest
    }
    return true;
}

void QueueCall(std::function<void()> call) {
    QTimer::singleShot(0, qApp, std::move(call));
}

TRect PrimaryWorkArea() {
    QScreen* screen = QGuiApplication::primaryScreen();
    return screen ? FromQt(screen->availableGeometry()) : TRect{};
}

void ShowErrorBox(TForm* owner, const std::string& caption, const std::string& text) {
    // Application-modal and without a parent: the form is disabled while the box is up, and a
    // child of a disabled form could not be clicked. It is centred over the form when that is
    // shown, and on the screen otherwise (an error while the form loads).
    QMessageBox box(QMessageBox::Critical, ToQt(caption), ToQt(text), QMessageBox::Ok);
    box.setWindowModality(Qt::ApplicationModal);
    QWidget* form = owner ? Widget(*owner) : nullptr;
    if (form && form->isVisible()) {
        box.show();  // its size is known only once it is laid out for showing
        CentreWindow(&box, form->frameGeometry().center());
    }
    box.exec();
}

}  // namespace widgetset
}  // namespace vorsilan
