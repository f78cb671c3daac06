// A second start of Trovine on a database that a running Trovine holds brings that
// window to the front and ends at once, without a message; with no running window it
// shows the open error. Two real processes, under the offscreen platform.
#include <QProcess>
#include <QProcessEnvironment>
#include <QTest>

#include <string>

#include "app/DatabaseLocation.h"
#include "app/ProfileDefaults.h"
#include "tests/support/TempDir.h"
#include "ui/TitleServer.h"

namespace trovine {

class SecondStartTest : public QObject {
    Q_OBJECT

private:
    testing::IsolatedEnvironment env_;

    QProcessEnvironment Environment() const {
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert("XDG_CONFIG_HOME", QString::fromStdString(env_.dir() / "config"));
        environment.insert("XDG_DATA_HOME", QString::fromStdString(env_.dir() / "data"));
        environment.insert("TMPDIR", QString::fromStdString(env_.dir().path()));
        environment.insert("QT_QPA_PLATFORM", "offscreen");
        return environment;
    }

    void Start(QProcess& process, const QString& database) const {
        process.setProcessEnvironment(Environment());
        process.start(QStringLiteral(TROVINE_PATH), {database});
        QVERIFY(process.waitForStarted());
    }

private slots:
    void aSecondStartActivatesTheRunningWindow() {
        const QString database = QString::fromStdString(env_.dir() / "db.trv");
        QProcess first;
        Start(first, database);
        // The first window serves its title once it is up.
        // The profile and the temporary folder (where the window's socket lies) of the
        // programs started.
        qputenv("XDG_CONFIG_HOME", QByteArray::fromStdString(env_.dir() / "config"));
        qputenv("TMPDIR", QByteArray::fromStdString(env_.dir().path()));
        const std::string path = ResolveDatabasePath(database.toStdString());
        QTRY_VERIFY_WITH_TIMEOUT(!RecordedWindowTitle(path).empty(), 20000);
        const QString title = QString::fromStdString(RecordedWindowTitle(path));
        QTRY_VERIFY_WITH_TIMEOUT(ActivateRunningWindow(title, 500), 20000);

        QProcess second;
        Start(second, database);
        QVERIFY(second.waitForFinished(20000));
        QCOMPARE(second.exitStatus(), QProcess::NormalExit);
        QCOMPARE(second.exitCode(), 0);
        QCOMPARE(first.state(), QProcess::Running);
        first.kill();
        first.waitForFinished();
    }
};

}  // namespace trovine

QTEST_GUILESS_MAIN(trovine::SecondStartTest)
#include "SecondStartTest.moc"
