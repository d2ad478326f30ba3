#include "shell/appearance.h"
#include "shell/error_alert.h"
#include "shell/main_window.h"
#include "quillstar_app.h"
#include "shell/single_instance.h"

#include "data/app_data.h"
#include "data/info_list.h"
#include "data/user_defaults.h"

#include <QApplication>
#include <QCommandLineParser>
#include <QCoreApplication>
#include <QIcon>
#include <QNetworkProxyFactory>
#include <QTimer>

#include <cstdio>

using namespace Quillstar;

namespace {

void say(const char* text)
{
    std::fputs(text, stderr);
}

// The program's options, for the early look at the arguments and for the
// full reading alike.
struct CommandLine {
    QCommandLineParser parser;
    QCommandLineOption quit{QStringLiteral("quit"), QStringLiteral("Quit the running copy of Quillstar.")};
    QCommandLineOption screenshot{QStringLiteral("screenshot"),
        QStringLiteral("Save a picture of the main window as PNG once it is shown, then quit."), QStringLiteral("file")};

    CommandLine()
    {
        parser.setApplicationDescription(QStringLiteral("Plan and carry out the launch marketing of your products."));
        parser.addHelpOption();
        parser.addVersionOption();
        parser.addOption(quit);
        parser.addOption(screenshot);
    }
};

// Whether the arguments ask only for what needs no window (help, the version,
// quitting the running copy), so that it works from a shell without a
// display. Read before any application object exists, when Qt's own display
// options may still be among the arguments: unknown options are no error here.
bool needsNoWindow(int argc, char* argv[])
{
    QStringList arguments;
    for (int i = 0; i < argc; ++i)
        arguments.append(QString::fromLocal8Bit(argv[i]));
    CommandLine line;
    line.parser.parse(arguments);
    return line.parser.isSet(QStringLiteral("help")) || line.parser.isSet(QStringLiteral("help-all"))
        || line.parser.isSet(QStringLiteral("version")) || line.parser.isSet(line.quit);
}

// Asks the running copy to quit.
int quitRunningCopy()
{
    SingleInstance instance(AppData::directory());
    if (instance.claim() != SingleInstance::Claim::taken) {
        say("Quillstar is not running.\n");
        return 1;
    }
    if (instance.send(SingleInstance::Request::quit))
        return 0;
    say("Quillstar is already running but does not answer.\n");
    return 1;
}

} // namespace

int main(int argc, char* argv[])
{
    QCoreApplication::setApplicationName(QStringLiteral("Quillstar"));
    QCoreApplication::setApplicationVersion(InfoList::main().version);
    if (needsNoWindow(argc, argv)) {
        QCoreApplication app(argc, argv);
        CommandLine line;
        // Help and the version are printed here, and the program ends.
        line.parser.process(app);
        return quitRunningCopy();
    }

    QApplication app(argc, argv);
    QApplication::setDesktopFileName(InfoList::main().bundleIdentifier);
    QApplication::setWindowIcon(QIcon(QStringLiteral(":/quillstar/quillstar.svg")));
    // AI services, feedback and updates go through the desktop's proxy settings.
    QNetworkProxyFactory::setUseSystemConfiguration(true);

    CommandLine line;
    line.parser.process(app);

    // One copy per data folder: a later launch hands its request to the
    // running copy and ends.
    SingleInstance instance(AppData::directory());
    switch (instance.claim()) {
    case SingleInstance::Claim::claimed:
        // No other copy is writing: a temporary file left beside a store or
        // the settings file is a killed write's.
        AppData::removeLeftoverTemporaryFiles(AppData::directory());
        UserDefaults::removeLeftoverTemporaryFiles(UserDefaults::fileFor(InfoList::main().bundleIdentifier));
        break;
    case SingleInstance::Claim::taken:
        if (instance.send(SingleInstance::Request::activate))
            return 0;
        say("Quillstar is already running but does not answer.\n");
        return 1;
    case SingleInstance::Claim::unavailable:
        // The stores will say what is wrong with the data folder.
        break;
    }

    Appearance::start();

    QuillstarApp quillstar;
    QObject::connect(&instance, &SingleInstance::activateRequested, &quillstar, [&] { quillstar.openMainWindow(); });
    QObject::connect(&instance, &SingleInstance::quitRequested, &quillstar, &QuillstarApp::quit);
    MainWindow* window = quillstar.openMainWindow();
    if (const auto& kept = UserDefaults::standard().keptDamagedFile()) {
        const QString message = UserDefaults::damagedFileMessage(*kept);
        say(qPrintable(QStringLiteral("Quillstar: %1\n").arg(message)));
        auto* alert = new ErrorAlert(window);
        alert->setAttribute(Qt::WA_DeleteOnClose);
        alert->setFailure(UserDefaults::damagedFileTitle(), message);
        alert->open();
    }

    if (line.parser.isSet(line.screenshot)) {
        const QString file = line.parser.value(line.screenshot);
        QTimer::singleShot(0, window, [window, file] {
            // Screens finish building over the next turns of the event loop
            // (rebuilds and newly added widgets are shown queued).
            for (int round = 0; round < 5; ++round) {
                QCoreApplication::sendPostedEvents();
                QCoreApplication::processEvents();
            }
            QApplication::exit(window->grab().save(file, "PNG") ? 0 : 1);
        });
    }
    return QApplication::exec();
}
