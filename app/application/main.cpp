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

} // namespace

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Quillstar"));
    QApplication::setApplicationVersion(InfoList::main().version);
    QApplication::setDesktopFileName(InfoList::main().bundleIdentifier);
    QApplication::setWindowIcon(QIcon(QStringLiteral(":/quillstar/quillstar.svg")));
    // AI services, feedback and updates go through the desktop's proxy settings.
    QNetworkProxyFactory::setUseSystemConfiguration(true);

    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral("Plan and carry out the launch marketing of your products."));
    parser.addHelpOption();
    parser.addVersionOption();
    const QCommandLineOption quitOption(QStringLiteral("quit"), QStringLiteral("Quit the running copy of Quillstar."));
    const QCommandLineOption screenshotOption(QStringLiteral("screenshot"),
        QStringLiteral("Save a picture of the main window as PNG once it is shown, then quit."), QStringLiteral("file"));
    parser.addOption(quitOption);
    parser.addOption(screenshotOption);
    parser.process(app);
    const bool quitting = parser.isSet(quitOption);

    // One copy per data folder: a later launch hands its request to the
    // running copy and ends.
    SingleInstance instance(AppData::directory());
    switch (instance.claim()) {
    case SingleInstance::Claim::claimed:
        // No other copy is writing: a store's temporary file left here is a killed write's.
        AppData::removeLeftoverTemporaryFiles(AppData::directory());
        break;
    case SingleInstance::Claim::taken:
        if (instance.send(quitting ? SingleInstance::Request::quit : SingleInstance::Request::activate))
            return 0;
        say("Quillstar is already running but does not answer.\n");
        return 1;
    case SingleInstance::Claim::unavailable:
        // The stores will say what is wrong with the data folder.
        break;
    }
    if (quitting) {
        say("Quillstar is not running.\n");
        return 1;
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

    if (parser.isSet(screenshotOption)) {
        const QString file = parser.value(screenshotOption);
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
