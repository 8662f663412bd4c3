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
#include <mutex>
#include <string>
#include <vector>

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

bool Named(const char* variable) {
    return !qEnvironmentVariableIsEmpty(variable);
}

// Whether a Wayland display is named, handed over as a socket, or found where a client looks by
// default.
bool AnyWaylandDisplay() {
    if (Named("WAYLAND_DISPLAY") || Named("WAYLAND_SOCKET")) return true;
    return Named("XDG_RUNTIME_DIR") &&
           QFileInfo::exists(qEnvironmentVariable("XDG_RUNTIME_DIR") + "/wayland-0");
}

const char* const kCannotOpen = "vorsilan: cannot open a window: ";

// What Qt says while it looks for a platform, held back: when no platform starts, Qt says what
// each one it tried said and then aborts, and the program says instead why in one line and
// fails; when one starts, Qt's words go out as usual.
class THeldStartMessages {
public:
    THeldStartMessages() { previous = qInstallMessageHandler(&Hold); }
    ~THeldStartMessages() {
        qInstallMessageHandler(previous);
        std::vector<THeld> said;
        {
            std::lock_guard lock(mutex);
            said.swap(held);
        }
        for (const THeld& message : said) {
            QMessageLogContext context(nullptr, 0, nullptr, message.category.c_str());
            qt_message_output(message.type, context, message.text);
        }
    }
    THeldStartMessages(const THeldStartMessages&) = delete;
    THeldStartMessages& operator=(const THeldStartMessages&) = delete;

private:
    struct THeld {
        QtMsgType type;
        std::string category;
        QString text;
    };

    static void Hold(QtMsgType type, const QMessageLogContext& context, const QString& text) {
        std::lock_guard lock(mutex);
        if (type != QtFatalMsg) {
            held.push_back({type, context.category ? context.category : "", text});
            return;
        }
        const std::string line = kCannotOpen + Reason(text).toStdString() + "\n";
        std::fputs(line.c_str(), stderr);
        std::fflush(stderr);
        // The QApplication is half made: no destructor, neither Qt's nor the program's, may run.
        std::_Exit(1);
    }

    // A platform that fails warns why, then Qt's plugin loader says that it could not load it:
    // the reason is each tried platform's last warning before that, or the loader's own warning
    // when there is none (a platform Qt does not have); Qt's last word when there is neither.
    static QString Reason(const QString& fatal) {
        QStringList reasons;
        const THeld* warning = nullptr;
        for (const THeld& message : held) {
            const bool warns = message.type == QtWarningMsg || message.type == QtCriticalMsg;
            if (message.category != "qt.qpa.plugin") {
                if (warns) warning = &message;
                continue;
            }
            if (message.type == QtDebugMsg) continue;
            if (!warning && warns) warning = &message;
            if (warning) reasons << warning->text.simplified();
            warning = nullptr;
        }
        if (reasons.isEmpty()) reasons << fatal.section('\n', 0, 0).simplified();
        return reasons.join("; ");
    }

    static inline std::mutex mutex;
    static inline std::vector<THeld> held;
    static inline QtMessageHandler previous = nullptr;
};

void CreateQApplication() {
    const bool platform = Named("QT_QPA_PLATFORM"), x11 = Named("DISPLAY");
    // With no display of any kind Qt would abort; the program says so in one line and fails.
    if (!platform && !x11 && !AnyWaylandDisplay()) {
        std::fputs((std::string(kCannotOpen) + "no display\n").c_str(), stderr);
        std::exit(1);
    }
    // The program takes no command line: Qt sees only the program's own path, which also names
    // the window class that desktops match the launcher by.
    static std::string program = [] {
        std::string path = RunningExecutablePath();
        return path.empty() ? std::string("vorsilan") : path;
    }();
    // With only a Wayland display, Qt would still try X when it is not named in WAYLAND_DISPLAY
    // (the default socket, or one handed over); it is Qt's Wayland platform then. Where an X
    // display is named, the choice stays Qt's.
    static char platformOption[] = "-platform", wayland[] = "wayland";
    // Qt keeps these for the application's life, and takes the options it knows out of them.
    static std::vector<char*> argv;
    static int argc;
    argv = {program.data()};
    if (!platform && !x11) argv.insert(argv.end(), {platformOption, wayland});
    argc = static_cast<int>(argv.size());
    argv.push_back(nullptr);
    THeldStartMessages heldMessages;
    owned = std::make_unique<QApplication>(argc, argv.data());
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
