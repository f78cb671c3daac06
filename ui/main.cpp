// Trovine: the window of the source-code search utility. It opens the database named on
// its command line (a database folder or a master file; without one the default
// database) and shows the main window on it. A failure to open it is shown in a
// message box, and the program ends.
#include <QApplication>
#include <QMessageBox>

#include <optional>
#include <string>

#include "Utils/Message.h"
#include "app/Startup.h"
#include "ui/SearchDlg.h"

int main(int argc, char** argv) {
    QApplication application(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Trovine"));
    std::optional<std::string> argument;
    if (argc > 1) {
        argument = argv[1];
    }
    try {
        trovine::Startup startup;
        trovine::CSearchDlg window(startup.OpenDatabase(argument));
        window.showMaximized();
        return QApplication::exec();
    } catch (const trovine::MessageException& e) {
        QMessageBox::critical(nullptr, QStringLiteral("Trovine"), QString::fromUtf8(e.text()));
    }
    return 1;
}
