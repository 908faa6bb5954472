#include "buffer_origin.h"

#include "program_type.h"
#include "session.h"

#include <QStringList>

namespace tavrin {

namespace {
const QString kNotInBuffer = QStringLiteral("　（ＰＣバッファの内容はこのファイルではありません）");
const QString kFromProtectedChip = QStringLiteral(
    "　（ＰＣバッファの内容はコードプロテクトされたマイコンから読み出したデータです）");

// The images a chip's contents were read into (BufferImage bits), kept in UnsavedChanges above
// the changes themselves until the buffer holds a file or a fill again.
constexpr unsigned kReadIntoShift = 16;
constexpr unsigned kChangeBits = (1u << kReadIntoShift) - 1;
constexpr unsigned kReadIntoBits = kAllImages << kReadIntoShift;
} // namespace

void bufferHoldsFile(Session& s, const QString& path) {
    s.app.LastHexFilePath = path;
    s.buffer.UnsavedChanges &= ~(kImageChanges | kReadIntoBits);
}

void bufferPartlyFilled(Session& s) {
    s.app.LastHexFilePath.clear();
    s.buffer.FromProtectedChip = false;
}

void bufferFilled(Session& s) {
    s.app.LastHexFilePath.clear();
    s.buffer.UnsavedChanges &= ~(kImageChanges | kReadIntoBits);
    s.buffer.FromProtectedChip = false;
}

void bufferReadFromChip(Session& s) {
    s.app.LastHexFilePath.clear();
    s.buffer.UnsavedChanges |= ChipRead;
}

void bufferReadCompletely(Session& s, bool fromProtectedChip) {
    s.buffer.FromProtectedChip = fromProtectedChip;
}

// What a read from the chip may change: the images and the configuration words shown from them,
// compared as the verify judges them. Bits the part does not implement read as the chip has them
// (the ID words' upper bits, a configuration word's unused bits, the high byte of an EEPROM
// location), and the chip's own words (its device ID, its calibration word) are no file's: a read
// that differs only there read back what the buffer held.
struct ChipReadIntoBuffer::Images {
    explicit Images(const Session& s)
        : program(s.buffer.ProgramImage), eeprom(s.buffer.EepromImage),
          configId(s.buffer.ConfigIdImage), id18(s.buffer.Id18Image),
          configValue(s.device.ConfigValue) {}

    // The images (BufferImage bits) the read changed.
    unsigned changedIn(const Session& s) const {
        const DeviceRecord& d = s.device;
        const bool pic18 = isPic18Type(d.ProgramType);
        unsigned changed = 0;
        if (!sameProgram(s.buffer.ProgramImage, d)) changed |= ProgramImagePart;
        if (!sameEeprom(s.buffer.EepromImage, pic18)) changed |= EepromImagePart;
        if (!(pic18 ? sameId18(s.buffer.Id18Image) : sameIdConfig(s.buffer.ConfigIdImage, d)) ||
            !sameConfigValues(d))
            changed |= IdConfigImagePart;
        return changed;
    }

  private:
    static std::uint16_t word(const std::vector<std::uint8_t>& image, std::size_t k) {
        return std::uint16_t(image[2 * k] << 8 | image[2 * k + 1]);
    }

    // Program words on the bits the core holds; a calibration word in the last one is the chip's.
    bool sameProgram(const std::vector<std::uint8_t>& now, const DeviceRecord& d) const {
        if (now.size() != program.size()) return false;
        const std::uint16_t bits = programWordBits(d.ProgramType);
        std::size_t words = now.size() / 2;
        if (!d.CalibrationInstruction.isEmpty() && d.ProgramWordCount > 0 &&
            std::size_t(d.ProgramWordCount) <= words)
            words = std::size_t(d.ProgramWordCount) - 1;
        for (std::size_t k = 0; k < words; ++k)
            if ((word(program, k) ^ word(now, k)) & bits) return false;
        return true;
    }

    // A 12/14-bit location holds its data in the low byte of its word.
    bool sameEeprom(const std::vector<std::uint8_t>& now, bool pic18) const {
        if (pic18 || now.size() != eeprom.size()) return now == eeprom;
        for (std::size_t i = 1; i < now.size(); i += 2)
            if (now[i] != eeprom[i]) return false;
        return true;
    }

    // The 12/14-bit ID words on their digit (the 12-bit "12C5" parts hold whole words there) and
    // configuration words 1 and 2 on the bits the part implements.
    bool sameIdConfig(const std::vector<std::uint8_t>& now, const DeviceRecord& d) const {
        const std::uint16_t idBits =
            d.ProgramType == QLatin1String("12C5") ? programWordBits(d.ProgramType) : 0x0F;
        for (std::size_t k = 0; k < 4; ++k)
            if ((word(configId, k) ^ word(now, k)) & idBits) return false;
        for (std::size_t k = 1; k <= 2; ++k)
            if ((word(configId, 6 + k) ^ word(now, 6 + k)) & implementedBits(d, int(k)))
                return false;
        return true;
    }

    // The PIC18 ID bytes on their low four bits.
    bool sameId18(const decltype(PcBuffer::Id18Image)& now) const {
        for (std::size_t i = 0; i < now.size(); ++i)
            if ((now[i] ^ id18[i]) & 0x0F) return false;
        return true;
    }

    bool sameConfigValues(const DeviceRecord& d) const {
        for (std::size_t k = 1; k <= std::size_t(limits::ConfigWords); ++k)
            if ((configValue[k] ^ d.ConfigValue[k]) & implementedBits(d, int(k))) return false;
        return true;
    }

    // The device file's mask of word k, or every bit when the file does not describe it.
    static std::int32_t implementedBits(const DeviceRecord& d, int k) {
        const auto i = std::size_t(k);
        return d.ConfigWordDefined[i] ? d.ConfigMask[i] : 0xFFFF;
    }

    std::vector<std::uint8_t> program;
    std::vector<std::uint8_t> eeprom;
    std::vector<std::uint8_t> configId;
    decltype(PcBuffer::Id18Image) id18;
    decltype(DeviceRecord::ConfigValue) configValue;
};

ChipReadIntoBuffer::ChipReadIntoBuffer(Session& s)
    : s_(s), before_(std::make_unique<const Images>(s)) {}

ChipReadIntoBuffer::~ChipReadIntoBuffer() {
    const unsigned changed = before_->changedIn(s_);
    if (changed == 0) return;
    bufferReadFromChip(s_);
    s_.buffer.UnsavedChanges |= changed << kReadIntoShift;
}

void bufferEdited(Session& s, BufferChange change) {
    s.buffer.UnsavedChanges |= change;
}

void calibrationEntryReset(Session& s) {
    s.buffer.UnsavedChanges &= ~unsigned(CalibrationEdited);
}

unsigned unsavedChanges(const Session& s, unsigned changes) {
    return s.buffer.UnsavedChanges & changes & kChangeBits;
}

unsigned unsavedChangesIn(const Session& s, unsigned images, unsigned changes) {
    unsigned lost = unsavedChanges(s, changes);
    if ((images & kAllImages) == kAllImages) return lost;
    lost &= ~unsigned(CalibrationEdited);
    if (!(images & EepromImagePart)) lost &= ~unsigned(EepromEdited);
    if (!(images & IdConfigImagePart)) lost &= ~unsigned(IdEdited | ConfigEdited);
    // A chip read that went nowhere known counts for every image.
    const unsigned kept = (s.buffer.UnsavedChanges & kReadIntoBits) >> kReadIntoShift;
    const unsigned readInto = kept ? kept : kAllImages;
    if (!(readInto & images)) lost &= ~unsigned(ChipRead);
    return lost;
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
    QString caption = s.app.MainTitle + file;
    if (!file.isEmpty() && file != s.app.LastHexFilePath) caption += kNotInBuffer;
    if (s.buffer.FromProtectedChip) caption += kFromProtectedChip;
    return caption;
}

} // namespace tavrin
