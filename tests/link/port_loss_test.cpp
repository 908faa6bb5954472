// What the person is told of a port that went away while in use: in the program's own words what
// became of it, judged from its device file afterwards, in place of the system's text, which stays
// on the status line for whoever traces the fault; the notes of the moment after it.
#include "link/port_messages.h"
#include "support/recording_ui.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <unistd.h>

using namespace tavrin;
using namespace tavrin::test;

namespace {

TEST(PortLossTold, TheCauseIsJudgedFromTheDeviceFileLeftBehind) {
    QTemporaryDir dir;
    const QString gone = dir.filePath(QStringLiteral("ttyUSB0"));
    EXPECT_EQ(portLossCause(gone), PortLossCause::Removed);

    const QString there = dir.filePath(QStringLiteral("ttyUSB1"));
    QFile file(there);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.close();
    EXPECT_EQ(portLossCause(there), PortLossCause::Unusable);

    // The superuser opens whatever the rights say.
    if (::geteuid() != 0) {
        ASSERT_TRUE(file.setPermissions(QFileDevice::ReadOwner));
        EXPECT_EQ(portLossCause(there), PortLossCause::NoPermission);
    }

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
