// TitleServer: how a second start of Trovine finds the running window that holds its
// database and brings it to the front. A main window serves a local socket whose name
// is derived from its title ("trovine-" and the SHA-1 of the title in hex), renamed
// whenever the title changes; a second start that cannot open its database connects to
// the name of the title recorded for its start-up path and sends "activate". No server
// under that name means no such window.
#pragma once

#include <QLocalServer>
#include <QObject>
#include <QString>

#include <functional>

namespace trovine {

// The socket name that serves the window titled title.
QString TitleServerName(const QString& title);

class TitleServer final : public QObject {
public:
    // activate is called on the window's thread for every "activate" received.
    explicit TitleServer(std::function<void()> activate, QObject* parent = nullptr);

    // Serves the name of title from now on (a stale socket of a crashed instance under
    // the same name is removed first). False when the name cannot be served.
    bool Listen(const QString& title);

private:
    QLocalServer server_;
    std::function<void()> activate_;
};

// Asks the window titled title to come to the front; false when no window serves it
// (or it did not answer within timeoutMs).
bool ActivateRunningWindow(const QString& title, int timeoutMs = 2000);

}  // namespace trovine
