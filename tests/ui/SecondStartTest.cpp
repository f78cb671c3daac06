// A second start of Trovine on a database that a running Trovine holds brings that
// window to the front, as it was before it was minimised, and ends at once without a
// message. The window is found by its database, whatever the windows' titles and
// however the path is written. Windows of this process, whose second starts run on
// another thread, and real programs, all under the offscreen platform.
#include <QApplication>
#include <QProcess>
#include <QProcessEnvironment>
#include <QScreen>
#include <QTest>

#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <chrono>
#include <cstring>
#include <filesystem>
#include <future>
#include <memory>
#include <string>

#include "app/DatabaseLocation.h"
#include "app/DatabaseParameters.h"
#include "app/Settings.h"
#include "index/WordIndex.h"
#include "platform/AppProfile.h"
#include "tests/support/ScopedEnvironment.h"
#include "tests/support/TempDir.h"
#include "ui/InstanceServer.h"
#include "ui/SearchDlg.h"

namespace trovine {
namespace {

// The runtime folder of the programs under test: a fresh one, as the system makes it.
std::string MakeRuntimeFolder(const testing::IsolatedEnvironment& env) {
    const std::string folder = env.dir() / "run";
    ::mkdir(folder.c_str(), 0700);
    return folder;
}

}  // namespace

class SecondStartTest : public QObject {
    Q_OBJECT

private:
    testing::IsolatedEnvironment env_;  // also the current directory
    testing::ScopedEnvironmentVariable runtime_{"XDG_RUNTIME_DIR", MakeRuntimeFolder(env_).c_str()};

    // A shown window on the database that argument names.
    static std::unique_ptr<CSearchDlg> OpenWindow(const std::string& argument) {
        const std::string folder = ResolveDatabasePath(argument);
        auto window = std::make_unique<CSearchDlg>(WordIndex::Open(folder), folder);
        window->show();
        return window;
    }

    // What a second start with argument does to find the running window: run on
    // another thread, while this one serves the windows.
    static bool SecondStart(const std::string& argument) {
        const std::string folder = ResolveDatabasePath(argument);
        std::future<bool> activated =
            std::async(std::launch::async, [folder] { return ActivateInstanceOf(folder, 5000); });
        while (activated.wait_for(std::chrono::milliseconds(0)) != std::future_status::ready) {
            QTest::qWait(10);
        }
        return activated.get();
    }

    QProcessEnvironment Environment() const {
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert("XDG_DATA_HOME", QString::fromStdString(env_.dir() / "data"));
        environment.insert("TMPDIR", QString::fromStdString(env_.dir().path()));
        environment.insert("QT_QPA_PLATFORM", "offscreen");
        return environment;
    }

    // Starts Trovine in the test's folder; no argument opens the default database.
    void Start(QProcess& process, const QStringList& arguments) const {
        process.setProcessEnvironment(Environment());
        process.setWorkingDirectory(QString::fromStdString(env_.dir().path()));
        process.start(QStringLiteral(TROVINE_PATH), arguments);
        QVERIFY(process.waitForStarted());
    }

private slots:
    void init() { WriteProfileInt("Settings", "ShowTips", 0); }  // no Tips dialog

    void theWindowOfTheDatabaseComesWhateverTheTitlesAndTheSpelling() {
        // The other window opens first, so that it would take a name shared by titles.
        const auto other = OpenWindow(env_.dir() / "other.trv");
        const auto proj = OpenWindow(env_.dir() / "proj.trv");
        QCOMPARE(proj->windowTitle(), other->windowTitle());
        std::filesystem::create_directory_symlink(env_.dir() / "proj", env_.dir() / "alias");
        const std::string up =
            "../" + std::filesystem::path(env_.dir().path()).parent_path().filename().string();
        const struct {
            std::string argument;
            CSearchDlg* window;
        } cases[] = {
            {env_.dir() / "proj.trv", proj.get()},
            {env_.dir() / "proj/", proj.get()},
            {"proj", proj.get()},
            {"./proj.trv", proj.get()},
            {up + "/proj.trv", proj.get()},
            {"alias", proj.get()},
            {"other.trv", other.get()},
            {"missing.trv", nullptr},
        };
        for (const auto& c : cases) {
            const QByteArray argument = QByteArray::fromStdString(c.argument);
            CSearchDlg* before = c.window == proj.get() ? other.get() : proj.get();
            before->activateWindow();
            QTRY_COMPARE(QApplication::activeWindow(), before);
            QVERIFY2(SecondStart(c.argument) == (c.window != nullptr), argument);
            if (c.window != nullptr) {
                QTRY_COMPARE(QApplication::activeWindow(), c.window);
            }
        }
    }

    void aWindowIsFoundByTheDatabaseItSwitchedTo() {
        const auto window = OpenWindow(env_.dir() / "first.trv");
        QVERIFY(SecondStart("first.trv"));
        window->SwitchDatabase(env_.dir() / "second.trv");
        QVERIFY(SecondStart("second.trv"));
        QVERIFY(!SecondStart("first.trv"));
    }

    void aSocketLeftByACrashedInstanceIsNoWindowAndIsReplaced() {
        const std::string folder = ResolveDatabasePath(env_.dir() / "crashed.trv");
        const std::string name = InstanceServerName(folder).toStdString();
        QVERIFY(!name.empty());
        const int stale = ::socket(AF_UNIX, SOCK_STREAM, 0);
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        std::strncpy(address.sun_path, name.c_str(), sizeof(address.sun_path) - 1);
        QCOMPARE(::bind(stale, reinterpret_cast<const sockaddr*>(&address), sizeof(address)), 0);
        ::close(stale);  // the socket file stays, and nobody listens

        QVERIFY(!SecondStart("crashed.trv"));
        const auto window = OpenWindow("crashed.trv");
        QVERIFY(SecondStart("crashed.trv"));
    }

    void aMaximisedWindowComesBackMaximised() {
        const auto window = OpenWindow("big.trv");
        window->showMaximized();
        QTRY_VERIFY(window->isMaximized());
        QTest::keyClick(window.get(), Qt::Key_Escape);
        QTRY_VERIFY(window->isMinimized());

        QVERIFY(SecondStart("big.trv"));
        QTRY_VERIFY(!window->isMinimized());
        QVERIFY(window->isMaximized());
        window->close();
        const QRect screen = window->screen()->geometry();
        const std::string key =
            PlacementKey(setting::kMaximize, ScreenSize{screen.width(), screen.height()});
        QCOMPARE(DatabaseParameters(window->Database().GetDatabasePath()).Read(key, "none"),
                 std::string("1"));
    }

    // Two programs on databases whose windows have the same title, then a start on the
    // first with a relative path: it finds that window and ends at once.
    void aSecondProgramActivatesTheRunningOneAndEnds() {
        const std::string database = env_.dir() / "db.trv";
        QProcess first;
        Start(first, {QString::fromStdString(database)});
        QTRY_VERIFY_WITH_TIMEOUT(ActivateInstanceOf(ResolveDatabasePath(database), 500), 20000);
        QProcess onDefault;
        Start(onDefault, {});
        QTRY_VERIFY_WITH_TIMEOUT(ActivateInstanceOf(env_.dir() / "SymDB/", 500), 20000);

        QProcess second;
        Start(second, {"db"});
        QVERIFY(second.waitForFinished(20000));
        QCOMPARE(second.exitStatus(), QProcess::NormalExit);
        QCOMPARE(second.exitCode(), 0);
        QCOMPARE(first.state(), QProcess::Running);
        for (QProcess* running : {&first, &onDefault}) {
            running->kill();
            running->waitForFinished();
        }
    }
};

}  // namespace trovine

QTEST_MAIN(trovine::SecondStartTest)
#include "SecondStartTest.moc"
