#include "buffer_origin.h"

#include "session.h"

#include <QStringList>

namespace tavrin {

namespace {
const QString kNotInBuffer = QStringLiteral("　（ＰＣバッファの内容はこのファイルではありません）");
} // namespace

void bufferHoldsFile(Session& s, const QString& path) {
    s.app.LastHexFilePath = path;
    s.buffer.UnsavedChanges &= ~kImageChanges;
}

void bufferPartlyFilled(Session& s) {
    s.app.LastHexFilePath.clear();
}

void bufferFilled(Session& s) {
    s.app.LastHexFilePath.clear();
    s.buffer.UnsavedChanges &= ~kImageChanges;
}

void bufferReadFromChip(Session& s) {
    s.app.LastHexFilePath.clear();
    s.buffer.UnsavedChanges |= ChipRead;
}

// What a read from the chip may change: the images and the configuration words shown from them.
struct ChipReadIntoBuffer::Images {
    explicit Images(const Session& s)
        : program(s.buffer.ProgramImage), eeprom(s.buffer.EepromImage),
          configId(s.buffer.ConfigIdImage), id18(s.buffer.Id18Image),
          config18(s.buffer.Config18Bytes), configValue(s.device.ConfigValue) {}
    bool stillIn(const Session& s) const {
        return program == s.buffer.ProgramImage && eeprom == s.buffer.EepromImage &&
               configId == s.buffer.ConfigIdImage && id18 == s.buffer.Id18Image &&
               config18 == s.buffer.Config18Bytes && configValue == s.device.ConfigValue;
    }

    std::vector<std::uint8_t> program;
    std::vector<std::uint8_t> eeprom;
    std::vector<std::uint8_t> configId;
    decltype(PcBuffer::Id18Image) id18;
    decltype(PcBuffer::Config18Bytes) config18;
    decltype(DeviceRecord::ConfigValue) configValue;
};

ChipReadIntoBuffer::ChipReadIntoBuffer(Session& s)
    : s_(s), before_(std::make_unique<const Images>(s)) {}

ChipReadIntoBuffer::~ChipReadIntoBuffer() {
    if (!before_->stillIn(s_)) bufferReadFromChip(s_);
}

void bufferEdited(Session& s, BufferChange change) {
    s.buffer.UnsavedChanges |= change;
}

void calibrationEntryReset(Session& s) {
    s.buffer.UnsavedChanges &= ~unsigned(CalibrationEdited);
}

unsigned unsavedChanges(const Session& s, unsigned changes) {
    return s.buffer.UnsavedChanges & changes;
}

QString unsavedChangesText(unsigned changes) {
    static const std::pair<BufferChange, const char16_t*> kTexts[] = {
        {ChipRead, u"・マイコンからリードしたデータ"},
        {IdEdited, u"・ＩＤの変更"},
        {ConfigEdited, u"・コンフィグレーションの変更"},
        {EepromEdited, u"・ＥＥＰＲＯＭデータの変更"},
        {CalibrationEdited, u"・キャリブレーションデータの変更"},
    };
    QStringList lines;
    for (const auto& [change, text] : kTexts)
        if (changes & change) lines << QString::fromUtf16(text);
    return lines.join(QStringLiteral("\r\n"));
}

QString bufferCaption(const Session& s) {
    const QString& file = s.app.HexFilePath;
    if (file.isEmpty()) return s.app.MainTitle;
    if (file == s.app.LastHexFilePath) return s.app.MainTitle + file;
    return s.app.MainTitle + file + kNotInBuffer;
}

} // namespace tavrin
