// Trovine: the window of the source-code search utility. Start-up, in order: the splash
// window, the registration of the database file type and the end-of-list sound for the
// desktop, the first-run defaults, then the main window on the database named on the
// command line (a database folder or a master file; without one the default database).
// When that database cannot be opened and a running Trovine holds it, that window is
// brought to the front instead and this start ends silently; otherwise the message is
// shown in a message box, and the program ends.
#include <QApplication>
#include <QFile>
#include <QMessageBox>

#include <memory>
#include <optional>
#include <string>

#include "Utils/FileUtil.h"
#include "Utils/Message.h"
#include "app/DatabaseLocation.h"
#include "app/Registration.h"
#include "app/Startup.h"
#include "ui/Images.h"
#include "ui/InstanceServer.h"
#include "ui/ScanProgress.h"
#include "ui/SearchDlg.h"
#include "ui/SplashWindow.h"
#include "ui/WindowInterface.h"

namespace {

const QString kCaption = QStringLiteral("Trovine");

// Registration failures are shown, and start-up goes on.
void Register() {
    using trovine::RegistrationMessages;
    QFile icon(QStringLiteral(":/images/Icon107.png"));
    const QByteArray iconPng = icon.open(QIODevice::ReadOnly) ? icon.readAll() : QByteArray();
    RegistrationMessages messages = trovine::RegisterFileType(
        trovine::kDatabaseFileType, trovine::ModuleShortPath(),
        std::string_view(iconPng.constData(), static_cast<std::size_t>(iconPng.size())));
    const RegistrationMessages sound = trovine::RegisterSoundEvent(trovine::kEndOfListSound);
    messages.insert(messages.end(), sound.begin(), sound.end());
    for (const std::string& message : messages) {
        QMessageBox::warning(nullptr, kCaption, QString::fromStdString(message));
    }
}

// The running window that holds the database of argument, brought to the front; false
// when there is none.
bool ActivateRunningInstance(const std::optional<std::string>& argument) {
    try {
        return trovine::ActivateInstanceOf(trovine::ResolveDatabasePath(argument));
    } catch (const trovine::MessageException&) {
        return false;
    }
}

}  // namespace

int main(int argc, char** argv) {
    QApplication application(argc, argv);
    QApplication::setApplicationName(kCaption);
    QApplication::setWindowIcon(trovine::AppIcon(0));
    std::optional<std::string> argument;
    if (argc > 1) {
        argument = argv[1];
    }
    auto splash = std::make_unique<trovine::SplashWindow>();
    splash->show();
    QApplication::processEvents();
    Register();
    try {
        trovine::Startup startup;
        trovine::ScanProgress scanProgress(startup.Scanner());
        const std::string path = trovine::ResolveDatabasePath(argument);
        trovine::CSearchDlg window(startup.OpenDatabase(path), path);
        window.SetDatabaseOpener(
            [&startup](const std::string& folder) { return startup.OpenDatabase(folder); });
        scanProgress.Attach(window, [&window](bool busy) { window.SetBusy(busy); });
        const trovine::WindowInterface engineInterface(window);
        splash.reset();
        window.ShowAsPlaced();
        return QApplication::exec();
    } catch (const trovine::MessageException& e) {
        if (ActivateRunningInstance(argument)) {
            return 0;
        }
        splash.reset();
        QMessageBox::critical(nullptr, kCaption, QString::fromStdString(e.text()));
    }
    return 1;
}
