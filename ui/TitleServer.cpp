/*
 * Lets a second start find a window already open under the same title and ask it to activate.
 * Listen claims a local socket name made from the title; ActivateRunningWindow connects to that
 * name, sends one line and waits for the same line back, which the server writes after calling its
 * callback.
 */
#include "ui/TitleServer.h"

#include <QCryptographicHash>
#include <QLocalSocket>

namespace trovine {
namespace {

// The newline lets both ends wait for a whole message with canReadLine.
const QByteArray kActivate = QByteArrayLiteral("activate\n");

}  // namespace

// The hash gives 40 hex digits whatever the title's length or characters, so with its prefix the
// name has 48.
QString TitleServerName(const QString& title) {
    return QStringLiteral("trovine-") +
           QString::fromLatin1(
               QCryptographicHash::hash(title.toUtf8(), QCryptographicHash::Sha1).toHex());
}

TitleServer::TitleServer(std::function<void()> activate, QObject* parent)
    : QObject(parent), activate_(std::move(activate)) {
    connect(&server_, &QLocalServer::newConnection, this, [this] {
        while (QLocalSocket* client = server_.nextPendingConnection()) {
            connect(client, &QLocalSocket::disconnected, client, &QObject::deleteLater);
            connect(client, &QLocalSocket::readyRead, this, [this, client] {
                // A part of a line stays buffered until a later readyRead completes it.
                if (client->canReadLine() && client->readLine() == kActivate) {
                    activate_();
                    client->write(kActivate);  // the answer tells the caller it was heard
                }
            });
        }
    });
}

bool TitleServer::Listen(const QString& title) {
    const QString name = TitleServerName(title);
    if (server_.isListening() && server_.serverName() == name) {
        return true;
    }
    server_.close();
    // Only the user can connect: the name is the user's own.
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

bool ActivateRunningWindow(const QString& title, int timeoutMs) {
    QLocalSocket socket;
    socket.connectToServer(TitleServerName(title));
    if (!socket.waitForConnected(timeoutMs)) {
        return false;
    }
    socket.write(kActivate);
    if (!socket.waitForBytesWritten(timeoutMs)) {
        return false;
    }
    // The timeout applies to each wait, so an answer arriving in pieces can take longer in total.
    while (!socket.canReadLine()) {
        if (!socket.waitForReadyRead(timeoutMs)) {
            return false;
        }
    }
    return socket.readLine() == kActivate;
}

}  // namespace trovine
