// How the end line of a Blank, Verify or Read tells the way the operation ended, decided in one
// place for every operation: the plain line only for one that ended on its good verdict; any other
// names its outcome in front, where a programming line has its result.
#include "devices/common/operation_end_line.h"

#include <gtest/gtest.h>

using namespace tavrin;

namespace {

const QString kLoss =
    QStringLiteral("通信ポート emulated との接続が切れました。（Input/output error）");

TEST(OperationEndLine, OnlyAGoodVerdictLeavesThePlainLine) {
    struct Row {
        const char* what;
        OperationEnding ending;
        QString outcome;
    };
    const Row rows[] = {
        {"every area matched", {true, {}, QStringLiteral("ベリファイは正常終了しました。")}, {}},
        // A verdict is reached only while the board is there; what it found stands.
        {"a good verdict, the board gone since",
         {true, kLoss, QStringLiteral("読み出し完了。")},
         {}},
        {"a difference found",
         {false, {}, QStringLiteral("ベリファイエラーを検出しました。")},
         QStringLiteral("ベリファイエラーを検出しました。")},
        {"the EEPROM skipped as protected",
         {false,
          {},
          QStringLiteral("ベリファイは正常終了しました。（ＥＥＰＲＯＭデータメモリはコードプロテク"
                         "トされているため、ベリファイをスキップしました。）")},
         QStringLiteral("ベリファイは正常終了しました。（ＥＥＰＲＯＭデータメモリはコードプロテクト"
                        "されているため、ベリファイをスキップしました。）")},
        {"another part refused at the device check",
         {false,
          {},
          QStringLiteral(
              "指定しているマイコンとソケットにセットしているマイコンの種類が違います。")},
         QStringLiteral(
             "指定しているマイコンとソケットにセットしているマイコンの種類が違います。")},
        // What the last status said before the loss is no longer the point.
        {"the board went away",
         {false, kLoss, QStringLiteral("通信ポート emulated との接続")},
         kLoss},
        {"a reply cut short, its line break at the end",
         {false,
          {},
          QStringLiteral("ＥＥＰＲＯＭデータメモリ読み出し失敗。　　読み出しデータ不足。\r\n")},
         QStringLiteral("ＥＥＰＲＯＭデータメモリ読み出し失敗。　　読み出しデータ不足。")},
        {"a chip found written",
         {false, {}, QStringLiteral("デバイスは消去されてません。。\r\n")},
         QStringLiteral("デバイスは消去されてません。。")},
        {"nothing told", {false, {}, QString()}, QStringLiteral("中断しました。")},
        {"only blanks told", {false, {}, QStringLiteral("\r\n")}, QStringLiteral("中断しました。")},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        EXPECT_EQ(endLineOutcome(row.ending), row.outcome);
    }
}

// The outcome goes in front of the Parts' line, which stays whole: a line that begins with a TAB
// ended well.
TEST(OperationEndLine, TheOutcomeGoesInFrontOfTheLine) {
    const QDateTime when(QDate(2026, 3, 4), QTime(12, 34, 56));
    EXPECT_EQ(operationEndLine(OperationEnd::Verify, when),
              QStringLiteral("\tﾍﾞﾘﾌｧｲ 操作終了\t2026/03/04 12:34:56"));
    EXPECT_EQ(operationEndLine(OperationEnd::Read, when, QStringLiteral("中断しました。")),
              QStringLiteral("中断しました。\tリード 操作終了\t2026/03/04 12:34:56"));
    EXPECT_EQ(operationEndLine(OperationEnd::BlankCheck, when, QStringLiteral("X")),
              QStringLiteral("X\tﾌﾞﾗﾝｸﾁｪｯｸ操作終了\t2026/03/04 12:34:56"));
}

} // namespace
