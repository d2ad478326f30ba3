/*
 * Starts the Qt application and shows an empty main window at the shell's default and minimum
 * sizes.
 */
#include <QApplication>
#include <QMainWindow>

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Quillstar"));
    QMainWindow window;
    window.setObjectName(QStringLiteral("main"));
    window.setWindowTitle(QStringLiteral("Quillstar"));
    window.setMinimumSize(760, 500);
    window.resize(1100, 740);
    window.show();
    return QApplication::exec();
}
