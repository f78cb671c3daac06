// InstanceServer: how a second start of Trovine finds the running window that holds its
// database, whatever the windows' titles and however the database's path is written.
// A main window serves a local socket named after the database it has open: "trovine-db-"
// and a hash of the canonical path of the database folder (absolute, with symbolic links,
// "." and ".." resolved), in the user's runtime folder ($XDG_RUNTIME_DIR, a folder that
// only its user can use), so that the names of two users never meet. A second start that
// cannot open its database connects to that database's name and sends "activate". No
// server under that name means that no window holds the database.
#pragma once

#include <QLocalServer>
#include <QObject>
#include <QString>

#include <functional>
#include <string>

namespace trovine {

// The path of the socket that serves the database in databaseFolder (as
// ResolveDatabasePath gives it; a relative path is taken from the current directory);
// "" when the user has no runtime folder.
QString InstanceServerName(const std::string& databaseFolder);

class InstanceServer final : public QObject {
public:
    // activate is called on the window's thread for every "activate" received.
    explicit InstanceServer(std::function<void()> activate, QObject* parent = nullptr);

    // Serves the database in databaseFolder from now on, in place of the one served
    // before; the same folder again changes nothing. A socket left under the name by an
    // instance that crashed is removed first. False when the name cannot be served.
    bool Listen(const std::string& databaseFolder);

private:
    QLocalServer server_;
    std::string databaseFolder_;
    std::function<void()> activate_;
};

// Asks the window that holds the database in databaseFolder to come to the front;
// false when no window serves it (or it did not answer within timeoutMs).
bool ActivateInstanceOf(const std::string& databaseFolder, int timeoutMs = 2000);

}  // namespace trovine
