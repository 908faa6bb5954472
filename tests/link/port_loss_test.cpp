// What the person is told of a port that went away while in use: in the program's own words what
// became of it, judged from its device file afterwards, in place of the system's text, which stays
// on the status line for whoever traces the fault; the notes of the moment after it.
#include "link/port_messages.h"
#include "support/recording_ui.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <grp.h>
#include <pwd.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace tavrin;
using namespace tavrin::test;

namespace {

// The superuser opens whatever the rights say, and the tests run as root on the build machines:
// there the cause is judged in a child that has given its rights up for those of "nobody", as a
// person's session without the rights to the port would judge it.
PortLossCause causeJudgedWithoutRoot(const QString& devicePath) {
    if (::geteuid() != 0) return portLossCause(devicePath);
    const passwd* nobody = ::getpwnam("nobody");
    const uid_t uid = nobody ? nobody->pw_uid : 65534;
    const gid_t gid = nobody ? nobody->pw_gid : 65534;
    const pid_t child = ::fork();
    if (child == 0) {
        if (::setgroups(0, nullptr) != 0 || ::setgid(gid) != 0 || ::setuid(uid) != 0 ||
            ::geteuid() == 0)
            ::_exit(100);
        ::_exit(int(portLossCause(devicePath)));
    }
    int status = 0;
    if (child < 0 || ::waitpid(child, &status, 0) != child || !WIFEXITED(status) ||
        WEXITSTATUS(status) == 100) {
        ADD_FAILURE() << "no child without the superuser's rights";
        return PortLossCause::Unusable;
    }
    return PortLossCause(WEXITSTATUS(status));
}

TEST(PortLossTold, TheCauseIsJudgedFromTheDeviceFileLeftBehind) {
    QTemporaryDir dir;
    const QString gone = dir.filePath(QStringLiteral("ttyUSB0"));
    EXPECT_EQ(portLossCause(gone), PortLossCause::Removed);

    const QString there = dir.filePath(QStringLiteral("ttyUSB1"));
    QFile file(there);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.close();
    EXPECT_EQ(portLossCause(there), PortLossCause::Unusable);

    // A device file the user may not open: the folder still lets anyone see it is there.
    ASSERT_TRUE(QFile::setPermissions(dir.path(), QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                                      QFileDevice::ExeOwner |
                                                      QFileDevice::ExeOther));
    const auto everyone = QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                          QFileDevice::ReadOther | QFileDevice::WriteOther;
    ASSERT_TRUE(file.setPermissions(everyone));
    ASSERT_EQ(causeJudgedWithoutRoot(there), PortLossCause::Unusable) << "the folder is open";
    ASSERT_TRUE(file.setPermissions(QFileDevice::ReadOwner));
    EXPECT_EQ(causeJudgedWithoutRoot(there), PortLossCause::NoPermission);

    // Each cause is told differently, and in the program's words: no system text.
    const QString removed = portLossCauseText(gone, PortLossCause::Removed);
    const QString denied = portLossCauseText(gone, PortLossCause::NoPermission);
    const QString unusable = portLossCauseText(gone, PortLossCause::Unusable);
    EXPECT_NE(removed, denied);
    EXPECT_NE(removed, unusable);
    EXPECT_NE(denied, unusable);
    for (const QString& told : {removed, denied, unusable})
        EXPECT_TRUE(told.contains(gone)) << told.toStdString();
}

// The box ends on the program's words (the cause, then the notes); the system's text, which used
// to be its last line, is on the status line only.
TEST(PortLossTold, TheBoxSaysItInTheProgramsWordsAndTheStatusKeepsTheSystemsText) {
    QTemporaryDir dir;
    const QString port = dir.filePath(QStringLiteral("ttyUSB0"));
    const PortStatus status{PortError::Lost, QStringLiteral("Inappropriate ioctl for device")};
    const QString cause = portLossCauseText(port, PortLossCause::Removed);
    {
        RecordingUi ui;
        reportPortLost(ui, port, status);
        ASSERT_EQ(ui.messages.size(), 1u);
        const QStringList lines =
            ui.messages[0].text.split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
        EXPECT_EQ(lines.first(), portLostText(port));
        EXPECT_EQ(lines.last(), cause);
        EXPECT_FALSE(ui.messages[0].text.contains(status.detail));
        EXPECT_TRUE(ui.statusText.startsWith(portLostText(port)));
        EXPECT_TRUE(ui.statusText.endsWith(QLatin1Char(' ') + status.detail));
        EXPECT_EQ(ui.statusColor, StatusColor::Red);
    }
    {
        RecordingUi ui;
        reportPortLost(ui, port, status, {chipPartlyChangedNote(), QStringLiteral("値の注意")});
        const QStringList lines =
            ui.messages[0].text.split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
        ASSERT_GE(lines.size(), 3);
        EXPECT_EQ(lines[lines.size() - 3], cause);
        EXPECT_EQ(lines[lines.size() - 2], chipPartlyChangedNote());
        EXPECT_EQ(lines.last(), QStringLiteral("値の注意"));
    }
    EXPECT_EQ(portLostRecord(port, status),
              portLostText(port) + QStringLiteral("（Inappropriate ioctl for device）"));
    EXPECT_EQ(portLostRecord(port, {PortError::Lost, {}}), portLostText(port));
}

} // namespace
