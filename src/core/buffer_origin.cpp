#include "buffer_origin.h"

#include "calibration_types.h"
#include "id_word_bits.h"
#include "program_type.h"
#include "session.h"

#include <QFileInfo>
#include <QStringList>

namespace tavrin {

namespace {
const QString kNotInBuffer = QStringLiteral("　（ＰＣバッファの内容はこのファイルではありません）");
const QString kFromProtectedChip = QStringLiteral(
    "　（ＰＣバッファの内容はコードプロテクトされたマイコンから読み出したデータです）");
// Both at once: a protected chip's read replaced the file.
const QString kNotInBufferFromProtectedChip = QStringLiteral(
    "　（このファイルではなく、コードプロテクトされたマイコンから読み出したデータです）");
// A chip whose data EEPROM alone is protected (CPD) hides that area only: the note names it, as
// the Read's status does, and the rest of the buffer is told as on any chip.
const QString kEepromFromProtectedChip = QStringLiteral(
    "　（ＰＣバッファのＥＥＰＲＯＭデータメモリの内容はコードプロテクトされたマイコンから読み出し"
    "たデータです）");
const QString kNotInBufferEepromFromProtectedChip =
    QStringLiteral("　（ＰＣバッファの内容はこのファイルではありません。ＥＥＰＲＯＭデータメモリ"
                   "はコードプロテクトされたマイコンから読み出したデータです）");
const QString kEditedMark = QStringLiteral("*");

// Each area with what its images may hold that is found nowhere else, and its name.
struct AreaChanges {
    BufferArea area;
    unsigned read;
    unsigned edited;
    const char16_t* name;
};
constexpr AreaChanges kAreas[] = {
    {ProgramArea, ProgramReadFromChip, 0, u"プログラム"},
    {EepromArea, EepromReadFromChip, EepromEdited, u"ＥＥＰＲＯＭ"},
    {IdArea, IdReadFromChip, IdEdited, u"ＩＤ"},
    {ConfigArea, ConfigReadFromChip, ConfigEdited, u"コンフィグレーション"},
};

unsigned readMarksOf(unsigned areas) {
    unsigned marks = 0;
    for (const AreaChanges& a : kAreas)
        if (areas & a.area) marks |= a.read;
    return marks;
}
} // namespace

unsigned changesIn(unsigned areas) {
    unsigned changes = 0;
    for (const AreaChanges& a : kAreas)
        if (areas & a.area) changes |= a.read | a.edited;
    return changes;
}

void bufferAreasFilled(Session& s, unsigned areas) {
    s.app.LastHexFilePath.clear();
    s.buffer.UnsavedChanges &= ~changesIn(areas);
    s.buffer.FileAreas &= ~areas;
    s.buffer.ProtectedChipAreas &= ~areas;
}

void bufferFilled(Session& s) {
    bufferAreasFilled(s, kAllAreas);
}

void bufferAreasReadFromChip(Session& s, unsigned areas) {
    s.app.LastHexFilePath.clear();
    s.buffer.UnsavedChanges = (s.buffer.UnsavedChanges & ~changesIn(areas)) | readMarksOf(areas);
    s.buffer.FileAreas &= ~areas;
}

void bufferAreasFromProtectedChip(Session& s, unsigned areas, bool fromProtectedChip) {
    if (fromProtectedChip)
        s.buffer.ProtectedChipAreas |= areas;
    else
        s.buffer.ProtectedChipAreas &= ~areas;
}

// What a read from the chip may change: the images and the configuration words shown from them,
// compared as the verify judges them. Bits the part does not implement read as the chip has them
// (the ID words' upper bits, a configuration word's unused bits, the high byte of an EEPROM
// location), and the chip's own words (its device ID, its calibration word) are no file's: a read
// that differs only there read back what the buffer held.
struct BufferImages {
    explicit BufferImages(const Session& s)
        : program(s.buffer.ProgramImage), eeprom(s.buffer.EepromImage),
          configId(s.buffer.ConfigIdImage), id18(s.buffer.Id18Image),
          configValue(s.device.ConfigValue) {}

    // The areas whose images no longer hold what they held.
    unsigned changedAreas(const Session& s) const {
        const DeviceRecord& d = s.device;
        const bool pic18 = isPic18Type(d.ProgramType);
        unsigned areas = 0;
        if (!sameProgram(s.buffer.ProgramImage, d)) areas |= ProgramArea;
        if (!sameEeprom(s.buffer.EepromImage, pic18)) areas |= EepromArea;
        if (!(pic18 ? sameId18(s.buffer.Id18Image, d) : sameId(s.buffer.ConfigIdImage, d)))
            areas |= IdArea;
        const bool sameConfig =
            (pic18 || sameConfigWords(s.buffer.ConfigIdImage, d)) && sameConfigValues(d);
        if (!sameConfig) areas |= ConfigArea;
        return areas;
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
        if (const std::optional<CalibrationWord> calibration = calibrationWordOf(d);
            calibration && std::size_t(calibration->address) < words)
            words = std::size_t(calibration->address);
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

    // The 12/14-bit ID words on the bits that count, as the verify counts them.
    bool sameId(const std::vector<std::uint8_t>& now, const DeviceRecord& d) const {
        const std::uint16_t idBits = idWordBitsCounted(d.ProgramType);
        for (std::size_t k = 0; k < 4; ++k)
            if ((word(configId, k) ^ word(now, k)) & idBits) return false;
        return true;
    }

    // The 12/14-bit configuration words 1 and 2 on the bits the part implements.
    bool sameConfigWords(const std::vector<std::uint8_t>& now, const DeviceRecord& d) const {
        for (std::size_t k = 1; k <= 2; ++k)
            if ((word(configId, 6 + k) ^ word(now, 6 + k)) & implementedBits(d, int(k)))
                return false;
        return true;
    }

    // The PIC18 ID bytes on the bits that count, as the verify counts them.
    bool sameId18(const decltype(PcBuffer::Id18Image)& now, const DeviceRecord& d) const {
        const std::uint16_t idBits = idWordBitsCounted(d.ProgramType);
        for (std::size_t i = 0; i < now.size(); ++i)
            if ((now[i] ^ id18[i]) & idBits) return false;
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

// What a file put into the images, for the part it was loaded for.
struct FileImages : BufferImages {
    FileImages(const Session& s, const QString& path)
        : BufferImages(s), path(path), device(s.device.SelectedDevice) {}
    QString path;
    QString device;
};

struct ChipReadIntoBuffer::Images : BufferImages {
    using BufferImages::BufferImages;
};

void bufferHoldsFile(Session& s, const QString& path) {
    s.app.LastHexFilePath = path;
    s.buffer.UnsavedChanges &= ~kImageChanges;
    s.buffer.FileAreas = kAllAreas;
    s.buffer.HeldFileImages = std::make_shared<const FileImages>(s, path);
}

namespace {

// The areas whose images hold what the current file put there, as the verify judges them; none
// when the title names another file, or the file was loaded for another part.
unsigned areasHoldingTheFile(const Session& s) {
    const auto& file = s.buffer.HeldFileImages;
    if (!file || file->path != s.app.HexFilePath || file->device != s.device.SelectedDevice)
        return 0;
    return kAllAreas & ~file->changedAreas(s);
}

// These areas hold the file's contents again: nothing in them is lost, and once every area holds
// the file the buffer holds it.
void bufferAreasHoldFile(Session& s, unsigned areas) {
    s.buffer.UnsavedChanges &= ~changesIn(areas);
    s.buffer.FileAreas |= areas;
    if (s.buffer.FileAreas == kAllAreas) s.app.LastHexFilePath = s.buffer.HeldFileImages->path;
}

} // namespace

ChipReadIntoBuffer::ChipReadIntoBuffer(Session& s)
    : s_(s), before_(std::make_unique<const Images>(s)) {}

ChipReadIntoBuffer::~ChipReadIntoBuffer() {
    const unsigned changed = before_->changedAreas(s_);
    if (!changed) return;
    const unsigned file = changed & areasHoldingTheFile(s_);
    if (changed & ~file) bufferAreasReadFromChip(s_, changed & ~file);
    if (file) bufferAreasHoldFile(s_, file);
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

unsigned unsavedChangesIn(const Session& s, unsigned areas) {
    return unsavedChanges(s, changesIn(areas));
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

unsigned areasEditedFromFile(const Session& s) {
    if (s.app.LastHexFilePath.isEmpty()) return 0;
    unsigned areas = 0;
    for (const AreaChanges& a : kAreas)
        if (s.buffer.UnsavedChanges & a.edited) areas |= a.area;
    return areas;
}

namespace {
// Whether some area of the buffer holds what the current file gave, though not every one.
bool holdsPartOfTheFile(const Session& s) {
    const auto& file = s.buffer.HeldFileImages;
    return s.app.LastHexFilePath.isEmpty() && s.buffer.FileAreas != 0 && file &&
           file->path == s.app.HexFilePath && file->device == s.device.SelectedDevice;
}

unsigned editedAreas(const Session& s) {
    unsigned areas = 0;
    for (const AreaChanges& a : kAreas)
        if (s.buffer.UnsavedChanges & a.edited) areas |= a.area;
    return areas;
}
} // namespace

QString recordedFile(const Session& s) {
    if (!s.app.LastHexFilePath.isEmpty()) return s.app.LastHexFilePath;
    return holdsPartOfTheFile(s) ? s.buffer.HeldFileImages->path : QString();
}

unsigned areasNotFromRecordedFile(const Session& s) {
    if (!s.app.LastHexFilePath.isEmpty()) return areasEditedFromFile(s);
    if (!holdsPartOfTheFile(s)) return 0;
    return (kAllAreas & ~s.buffer.FileAreas) | editedAreas(s);
}

unsigned areasEditedFromRead(const Session& s) {
    unsigned areas = 0;
    for (const AreaChanges& a : kAreas)
        if ((s.buffer.UnsavedChanges & a.read) && (s.buffer.UnsavedChanges & a.edited))
            areas |= a.area;
    return areas;
}

QString bufferAreaNames(unsigned areas) {
    QStringList names;
    for (const AreaChanges& a : kAreas)
        if (areas & a.area) names << QString::fromUtf16(a.name);
    return names.join(QStringLiteral("・"));
}

QString bufferCaption(const Session& s) {
    const QString& file = s.app.HexFilePath;
    const unsigned protectedAreas = s.buffer.ProtectedChipAreas;
    const bool fromProtectedChip = protectedAreas != 0;
    const bool eepromOnly = protectedAreas == EepromArea;
    const QString& fromChip = eepromOnly ? kEepromFromProtectedChip : kFromProtectedChip;
    if (file.isEmpty()) return s.app.MainTitle + (fromProtectedChip ? fromChip : QString());
    const bool holdsFile = file == s.app.LastHexFilePath;
    if (holdsFile && !fromProtectedChip)
        return s.app.MainTitle + file + (areasEditedFromFile(s) ? kEditedMark : QString());
    const QString& notInBufferFromChip =
        eepromOnly ? kNotInBufferEepromFromProtectedChip : kNotInBufferFromProtectedChip;
    const QString& note =
        !holdsFile ? (fromProtectedChip ? notInBufferFromChip : kNotInBuffer) : fromChip;
    return s.app.MainTitle + QFileInfo(file).fileName() + note;
}

} // namespace tavrin
