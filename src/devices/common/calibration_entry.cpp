#include "calibration_entry.h"
#include "operation_settings.h"

#include "core/operator_ui.h"
#include "core/program_type.h"
#include "core/session.h"
#include "core/utilities.h"
#include "steps/calibration_word.h"

#include <QRegularExpression>

namespace tavrin {

namespace {
constexpr std::size_t Config1High = 14; // ConfigIdImage byte of configuration word 1, high

// The main window's check box and the fields of its calibration tab, as the person sees them.
const QString kClearKeepBox = QStringLiteral(
    "メインウインドウの「ＰＩＣ内部のｷｬﾘﾌﾞﾚｰｼｮﾝﾃﾞｰﾀを使用する。」のチェックを外し、");
const QString kValueField = QStringLiteral("「OSCCALデータ(16進数)」");
const QString kBandgapField = QStringLiteral("「BGデータ(範囲：０～３)」");
} // namespace

QString calibrationTypingOf(std::optional<std::uint8_t> value,
                            std::optional<std::uint8_t> bandgap) {
    QString fields;
    if (value) fields = kValueField + QStringLiteral("に ") + hex2(*value);
    if (bandgap)
        fields += (fields.isEmpty() ? QString() : QStringLiteral("、")) + kBandgapField +
                  QStringLiteral("に ") + QString::number(*bandgap);
    return kClearKeepBox + fields + QStringLiteral(" を入力してください。");
}

QString calibrationTypingGuidance(const QString& programType) {
    const QString fields = hasBandgapBits(programType)
                               ? kValueField + QStringLiteral("と") + kBandgapField
                               : kValueField;
    return QStringLiteral("値がわかっているときは、") + kClearKeepBox + fields +
           QStringLiteral("に入力して、もう一度実行してください。");
}

QString chipCalibrationRefusal(const QString& programType, bool codeProtected,
                               StoppedOperation stopped) {
    QString text = QStringLiteral("ＰＩＣ内部のキャリブレーションデータを読み出せませんでした。") +
                   (stopped == StoppedOperation::Program ? QStringLiteral("書込みを中止しました。")
                                                         : QStringLiteral("消去を中止しました。"));
    if (codeProtected)
        text += QStringLiteral("\r\nこのデバイスはコードプロテクトされているため、"
                               "キャリブレーションデータを読み出せません。");
    return text + QStringLiteral("\r\n") + calibrationTypingGuidance(programType);
}

QString oneTimeCalibrationRefusal(const Session& s, const TypedCalibration& typed,
                                  bool codeProtected) {
    const QString& type = s.device.ProgramType;
    if (!isOneTimeCalibratedType(type)) return {};
    const std::uint16_t wanted =
        std::uint16_t(calibrationInstructionHigh(type) * 256 + typed.value);
    // A cell whose word is not known cannot be weighed: a word it cannot become would be lost
    // for good.
    const QString unweighed = QStringLiteral("ワンタイム品のため、入力された値の ") + hex4(wanted) +
                              QStringLiteral(" に書き換えられるかを確かめられません。"
                                             "書込みを中止しました。");
    if (codeProtected)
        return QStringLiteral("このデバイスはコードプロテクトされているため、"
                              "キャリブレーションデータを読み出せません。") +
               unweighed;
    if (!s.run.CalibWordRead)
        return QStringLiteral("ＰＩＣ内部のキャリブレーションデータを読み出せませんでした。") +
               unweighed +
               QStringLiteral("\r\nＰＩＣの装着とライターの接続を確かめて、"
                              "もう一度実行してください。");
    const std::uint16_t held = std::uint16_t(s.run.CalibWordHigh * 256 + s.run.CalibWordLow);
    // A programmed bit of the cell cannot return to 1.
    if ((wanted & ~held) == 0) return {};
    return QStringLiteral("ＰＩＣ内部のキャリブレーションデータは ") + hex4(held) +
           QStringLiteral(" です。ワンタイム品のため、入力された値の ") + hex4(wanted) +
           QStringLiteral(" には書き換えられません。書込みを中止しました。");
}

CalibrationCheck checkTypedCalibration(const QString& programType, const QString& valueText,
                                       const QString& bandgapText) {
    static const QRegularExpression hexByte(QStringLiteral("^[0-9A-Fa-f]{1,2}$"));
    static const QRegularExpression bandgap(QStringLiteral("^[0-3]$"));
    CalibrationCheck check;
    const QString value = valueText.trimmed();
    if (!hexByte.match(value).hasMatch()) {
        check.problem =
            QStringLiteral("キャリブレーションデータは、２桁の16進数で入力してください。");
        return check;
    }
    TypedCalibration typed;
    typed.value = std::uint8_t(value.toUInt(nullptr, 16));
    if (hasBandgapBits(programType)) {
        const QString bits = bandgapText.trimmed();
        if (!bandgap.match(bits).hasMatch()) {
            check.problem = QStringLiteral("BGデータは、０～３の数値で入力してください。");
            return check;
        }
        typed.bandgap = std::uint8_t(bits.toUInt());
    }
    check.typed = typed;
    return check;
}

QString calibrationWordText(std::optional<std::uint16_t> word) {
    return word ? hex4(*word) : QStringLiteral("----");
}

QString calibrationReadLabel(std::optional<std::uint16_t> word) {
    return QStringLiteral("R:") + calibrationWordText(word) + QLatin1Char(',');
}

QString calibrationPlaceText(const Session& s, std::optional<std::uint16_t> word) {
    const std::optional<CalibrationWord> calibration = calibrationWordOf(s.device);
    return QStringLiteral("キャリブレーションデータ格納アドレス(0x") +
           hex4(calibration ? calibration->address : s.device.ProgramWordCount - 1) +
           QStringLiteral(")のデータは0x") + calibrationWordText(word) + QStringLiteral(" です。");
}

void showCalibrationRead(OperatorUi& ui, const Session& s, bool keepChip,
                         std::optional<std::uint16_t> found) {
    if (!calibrationWordOf(s.device)) return;
    const QString nothing = QStringLiteral("--");
    ui.setControlText(Control::Lbl_Calib_ReadWrite_Data,
                      found ? calibrationReadLabel(found) : nothing);
    if (found)
        ui.setControlText(Control::Text_Calib_Data, hex2(*found & 0xFF));
    else if (keepChip)
        ui.setControlText(Control::Text_Calib_Data, nothing);
}

void showCalibrationOfProgramRead(OperatorUi& ui, const Session& s, bool keepChip,
                                  const QString& programResult) {
    const RunState& run = s.run;
    showCalibrationRead(
        ui, s, keepChip,
        programResult == result::OK
            ? std::optional<std::uint16_t>(run.CalibWordHigh * 256 + run.CalibWordLow)
            : std::nullopt);
}

std::uint8_t bandgapForTypedRun(const TypedCalibration& typed, bool bandgapTyped,
                                std::optional<std::uint8_t> chipBandgap) {
    if (bandgapTyped || !chipBandgap) return typed.bandgap;
    return *chipBandgap;
}

std::uint16_t placeCalibration(Session& s, OperatorUi& ui, bool keepChip,
                               const TypedCalibration& typed) {
    RunState& run = s.run;
    const QString& type = s.device.ProgramType;
    auto& config = s.buffer.ConfigIdImage;
    if (keepChip) {
        ui.setControlText(Control::Text_Calib_Data, hex2(run.CalibWordLow));
    } else {
        run.CalibWordHigh = calibrationInstructionHigh(type);
        run.CalibWordLow = typed.value;
    }
    const std::size_t last = 2 * std::size_t(s.device.ProgramWordCount) - 2;
    s.buffer.ProgramImage[last] = run.CalibWordHigh;
    s.buffer.ProgramImage[last + 1] = run.CalibWordLow;
    if (hasBandgapBits(type)) {
        const std::uint8_t bits = keepChip ? run.BandgapBits : typed.bandgap;
        config[Config1High] = std::uint8_t(bits * 16) | (config[Config1High] & 0x0F);
        if (!keepChip) {
            s.buffer.MergedConfigIdImage[Config1High] = config[Config1High];
            run.BandgapBits = bits;
        }
        s.device.ConfigValue[1] = config[Config1High] * 256 + config[Config1High + 1];
        if (keepChip) ui.setControlText(Control::Text_BG, QString::number(run.BandgapBits));
    }
    return std::uint16_t(run.CalibWordHigh * 256 + run.CalibWordLow);
}

ExpectedCalibration calibrationAProgramRunWrites(const QString& programType,
                                                 const OperationSettings& settings) {
    if (!isCalibratedType(programType)) return {};
    ExpectedCalibration expected{.fromImage = false, .word = std::nullopt};
    if (settings.keepChipCalibration) return expected;
    const CalibrationCheck check =
        checkTypedCalibration(programType, settings.calibrationText, settings.bandgapText);
    if (check.typed)
        expected.word =
            std::uint16_t(calibrationInstructionHigh(programType) * 256 + check.typed->value);
    return expected;
}

std::optional<std::uint16_t> calibrationWordReadBack(const Session& s) {
    const auto& r = s.link.ReceiveBuffer;
    const std::size_t words = std::size_t(s.device.ProgramWordCount);
    if (words == 0) return std::nullopt;
    // The 12-bit stream carries the configuration word first and the four ID words last.
    const bool stream12 = coreGroupOf(s.device.ProgramType) == CoreGroup::Bit12;
    const std::size_t replyWords = stream12 ? words + 5 : words;
    const std::size_t at = stream12 ? 2 * words : 2 * words - 2;
    if (r.size() < 2 * replyWords + 1 || r[2 * replyWords] != '@') return std::nullopt;
    return std::uint16_t(r[at] * 256 + r[at + 1]);
}

} // namespace tavrin
