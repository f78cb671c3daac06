#include "ui/InstanceServer.h"

#include <QCryptographicHash>
#include <QLocalSocket>
#include <QStandardPaths>

#include <filesystem>
#include <system_error>

namespace trovine {
namespace {

const QByteArray kActivate = QByteArrayLiteral("activate\n");

// The folder's path made absolute, its existing part with links resolved, and without
// a final separator, so that every spelling of one folder gives the same text.
std::string CanonicalFolder(const std::string& folder) {
    std::filesystem::path path(folder);
    if (!path.has_filename()) {
        path = path.parent_path();
    }
    std::error_code error;
    std::filesystem::path canonical = std::filesystem::weakly_canonical(path, error);
    if (error) {
        canonical = std::filesystem::absolute(path, error).lexically_normal();
    }
    std::string text = canonical.string();
    while (text.size() > 1 && text.back() == '/') {
        text.pop_back();
    }
    return text;
}

}  // namespace

QString InstanceServerName(const std::string& databaseFolder) {
    // Qt gives $XDG_RUNTIME_DIR, or a folder of its own for the user, and nothing when
    // that folder belongs to someone else.
    const QString runtime = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    if (runtime.isEmpty()) {
        return {};
    }
    const QByteArray hash = QCryptographicHash::hash(
        QByteArray::fromStdString(CanonicalFolder(databaseFolder)), QCryptographicHash::Sha256);
    // Half the hash keeps the socket path short (the system allows 107 bytes).
    return runtime + QStringLiteral("/trovine-db-") + QString::fromLatin1(hash.left(16).toHex());
}

InstanceServer::InstanceServer(std::function<void()> activate, QObject* parent)
    : QObject(parent), activate_(std::move(activate)) {
    connect(&server_, &QLocalServer::newConnection, this, [this] {
        while (QLocalSocket* client = server_.nextPendingConnection()) {
            connect(client, &QLocalSocket::disconnected, client, &QObject::deleteLater);
            connect(client, &QLocalSocket::readyRead, this, [this, client] {
                if (client->canReadLine() && client->readLine() == kActivate) {
                    activate_();
                    client->write(kActivate);  // the answer tells the caller it was heard
                }
            });
        }
    });
}

bool InstanceServer::Listen(const std::string& databaseFolder) {
    // The folder is compared as written: a relative path is resolved only when it is
    // new, while the current directory is still the one it was opened from.
    if (server_.isListening() && databaseFolder == databaseFolder_) {
        return true;
    }
    server_.close();
    databaseFolder_ = databaseFolder;
    const QString name = InstanceServerName(databaseFolder);
    if (name.isEmpty()) {
        return false;
    }
    server_.setSocketOptions(QLocalServer::UserAccessOption);
    if (server_.listen(name)) {
        return true;
    }
    // A socket file left by an instance that crashed; a running one would answer.
    QLocalSocket probe;
    probe.connectToServer(name);
    if (probe.waitForConnected(200)) {
        return false;
    }
    QLocalServer::removeServer(name);
    return server_.listen(name);
}

bool ActivateInstanceOf(const std::string& databaseFolder, int timeoutMs) {
    const QString name = InstanceServerName(databaseFolder);
    if (name.isEmpty()) {
        return false;
    }
    QLocalSocket socket;
    socket.connectToServer(name);
    if (!socket.waitForConnected(timeoutMs)) {
        return false;
    }
    socket.write(kActivate);
    if (!socket.waitForBytesWritten(timeoutMs)) {
        return false;
    }
    while (!socket.canReadLine()) {
        if (!socket.waitForReadyRead(timeoutMs)) {
            return false;
        }
    }
    return socket.readLine() == kActivate;
}

}  // namespace trovine
