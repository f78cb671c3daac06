// Trovine: the window of the source-code search utility. It registers the database file
// type and the end-of-list sound for the desktop, opens the database named on its
// command line (a database folder or a master file; without one the default database)
// and shows the main window on it. A failure to open the database is shown in a message
// box, and the program ends.
#include <QApplication>
#include <QMessageBox>

#include <optional>
#include <string>

#include "Utils/FileUtil.h"
#include "Utils/Message.h"
#include "app/Registration.h"
#include "app/Startup.h"
#include "ui/SearchDlg.h"

namespace {

const QString kCaption = QStringLiteral("Trovine");

// Registration failures are shown, and start-up goes on.
void Register() {
    using trovine::RegistrationMessages;
    RegistrationMessages messages =
        trovine::RegisterFileType(trovine::kDatabaseFileType, trovine::ModuleShortPath());
    const RegistrationMessages sound = trovine::RegisterSoundEvent(trovine::kEndOfListSound);
    messages.insert(messages.end(), sound.begin(), sound.end());
    for (const std::string& message : messages) {
        QMessageBox::warning(nullptr, kCaption, QString::fromStdString(message));
    }
}

}  // namespace

int main(int argc, char** argv) {
    QApplication application(argc, argv);
    QApplication::setApplicationName(kCaption);
    std::optional<std::string> argument;
    if (argc > 1) {
        argument = argv[1];
    }
    try {
        trovine::Startup startup;
        Register();
        trovine::CSearchDlg window(startup.OpenDatabase(argument));
        window.showMaximized();
        return QApplication::exec();
    } catch (const trovine::MessageException& e) {
        QMessageBox::critical(nullptr, kCaption, QString::fromStdString(e.text()));
    }
    return 1;
}
