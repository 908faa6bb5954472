// The rules the calibration entry decides for every run that takes a typed calibration value: a
// one-time cell is refused a word it cannot become from the word it holds, or any word when that
// word is not known; the band-gap bits a typed run writes are the chip's unless the person typed
// them. Fast: no board, no window.
#include "devices/common/calibration_entry.h"

#include "core/session.h"

#include <gtest/gtest.h>

#include <optional>

using namespace tavrin;

namespace {

struct OneTimeCase {
    const char* name;
    const char* type;
    bool wordRead;
    std::uint16_t held; // the chip's word, as the run read it
    std::uint8_t typed;
    bool codeProtected;
    const char* refusal; // empty: the cell can take the word
};

const OneTimeCase kOneTimeCases[] = {
    {"12C5 word that only clears bits", "12C5", true, 0x0C70, 0x50, false, ""},
    {"12C5 word equal to the cell's", "12C5", true, 0x0C70, 0x70, false, ""},
    {"12C5 word that would set a bit", "12C5", true, 0x0C70, 0x80, false,
     "ＰＩＣ内部のキャリブレーションデータは 0C70 です。ワンタイム品のため、入力された値の "
     "0C80 には書き換えられません。書込みを中止しました。"},
    {"12C6 word that would set a bit", "12C6", true, 0x3480, 0x81, false,
     "ＰＩＣ内部のキャリブレーションデータは 3480 です。ワンタイム品のため、入力された値の "
     "3481 には書き換えられません。書込みを中止しました。"},
    {"12C5 word not read", "12C5", false, 0x0CFF, 0x00, false,
     "ＰＩＣ内部のキャリブレーションデータを読み出せませんでした。ワンタイム品のため、入力"
     "された値の 0C00 に書き換えられるかを確かめられません。書込みを中止しました。\r\n"
     "ＰＩＣの装着とライターの接続を確かめて、もう一度実行してください。"},
    {"12C5 protected chip", "12C5", true, 0x0C70, 0x50, true,
     "このデバイスはコードプロテクトされているため、キャリブレーションデータを読み出せません。"
     "ワンタイム品のため、入力された値の 0C50 に書き換えられるかを確かめられません。"
     "書込みを中止しました。"},
    // A flash part's word is erased with the chip: any word goes.
    {"12F6 any word", "12F6", true, 0x3400, 0xFF, false, ""},
};

} // namespace

TEST(CalibrationEntry, AOneTimeCellIsRefusedAWordItCannotBecome) {
    for (const OneTimeCase& c : kOneTimeCases) {
        Session s;
        s.device.ProgramType = QString::fromLatin1(c.type);
        s.run.CalibWordRead = c.wordRead;
        s.run.CalibWordHigh = std::uint8_t(c.held >> 8);
        s.run.CalibWordLow = std::uint8_t(c.held & 0xFF);
        const TypedCalibration typed{.value = c.typed, .bandgap = 0};
        EXPECT_EQ(oneTimeCalibrationRefusal(s, typed, c.codeProtected).toStdString(),
                  std::string(c.refusal))
            << c.name;
    }
}

TEST(CalibrationEntry, ATypedRunWritesTheChipsBandgapBitsUnlessThePersonTypedThem) {
    const TypedCalibration typed{.value = 0x4A, .bandgap = 3};
    EXPECT_EQ(bandgapForTypedRun(typed, false, std::uint8_t(2)), 2) << "field untouched";
    EXPECT_EQ(bandgapForTypedRun(typed, true, std::uint8_t(2)), 3) << "typed by the person";
    EXPECT_EQ(bandgapForTypedRun(typed, false, std::nullopt), 3) << "the chip's not known";
}
