// Loads and saves of full images through our HEX loaders and writers, beside srecord reading
// and writing the same files. srec_info reads a file and reports its ranges (a read); srec_cat
// reads it and writes it back as Intel HEX (a read and a write). Each figure is the median of
// several runs; the srecord figures include starting the process, so that cost is shown too.
//
// First, what the load's judgement of a file's configuration settings costs: the same load of a
// 64-word and an 8K-word 14-bit file and of a 2 MiB PIC18 image, with the judgement as it is,
// with the judgement that placed the whole file a second time on a buffer of its own (as the
// load once did), and with no judgement at all.
#include "core/buffer_fills.h"
#include "core/config_grids.h"
#include "core/hex_export.h"
#include "core/hex_family_load.h"
#include "core/hex_import.h"
#include "core/operator_ui.h"
#include "core/session.h"

#include <QElapsedTimer>
#include <QFileInfo>
#include <QProcess>
#include <QRandomGenerator>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <memory>
#include <vector>

using namespace tavrin;

namespace {

constexpr int kRuns = 7;

double medianMs(const std::function<void()>& work) {
    std::vector<double> times;
    for (int i = 0; i < kRuns; ++i) {
        QElapsedTimer timer;
        timer.start();
        work();
        times.push_back(double(timer.nsecsElapsed()) / 1e6);
    }
    std::sort(times.begin(), times.end());
    return times[times.size() / 2];
}

bool runTool(const QString& program, const QStringList& arguments) {
    QProcess process;
    process.setProcessChannelMode(QProcess::MergedChannels);
    process.start(program, arguments);
    return process.waitForFinished(60000) && process.exitStatus() == QProcess::NormalExit &&
           process.exitCode() == 0;
}

struct Image {
    const char* label;
    const char* programType;
    std::int32_t words;
    std::int32_t eepromLocations;
};

std::unique_ptr<Session> randomImage(const Image& image) {
    auto s = std::make_unique<Session>();
    auto& d = s->device;
    d.SelectedDevice = QStringLiteral("BENCH");
    d.ProgramType = QString::fromLatin1(image.programType);
    d.ProgramWordCount = image.words;
    d.EepromByteCount = image.eepromLocations;
    for (int k = 1; k <= limits::ConfigWords; ++k)
        d.ConfigMask[std::size_t(k)] = 0xFFFF;
    d.ConfigMask[1] = d.ProgramType.startsWith(QLatin1String("18F")) ? 0xFFFF : 0x3FFF;
    FillProgramErased(*s);
    FillEepromErased(*s);
    FillIdConfigErased(*s);
    QRandomGenerator random(1234);
    const bool pic18 = d.ProgramType.startsWith(QLatin1String("18F"));
    for (std::int32_t i = 0; i < 2 * image.words; ++i)
        s->buffer.ProgramImage[std::size_t(i)] =
            std::uint8_t(random.bounded(256) & (!pic18 && i % 2 == 0 ? 0x3F : 0xFF));
    return s;
}

// The median time of one call of work, over kRuns runs of `repeats` calls each.
double perCallMs(const std::function<void()>& work, int repeats) {
    return medianMs([&] {
               for (int i = 0; i < repeats; ++i)
                   work();
           }) /
           repeats;
}

// A part of the shape of the PIC16F877A: one configuration word with its settings.
void give14BitSettings(DeviceRecord& d) {
    const auto setting = [](const char* name, std::int32_t mask, std::int32_t off,
                            std::int32_t on) {
        return ConfigSetting{
            QString::fromLatin1(name),
            {{QStringLiteral("OFF"), mask, off}, {QStringLiteral("ON"), mask, on}}};
    };
    d.ConfigWordDefined[1] = 1;
    d.ConfigSettings[1] = {{QStringLiteral("FOSC"),
                            {{QStringLiteral("LP"), 0x0003, 0x0000},
                             {QStringLiteral("XT"), 0x0003, 0x0001},
                             {QStringLiteral("HS"), 0x0003, 0x0002},
                             {QStringLiteral("RC"), 0x0003, 0x0003}}},
                           setting("WDTE", 0x0004, 0x0000, 0x0004),
                           setting("PWRTE", 0x0008, 0x0008, 0x0000),
                           setting("BOREN", 0x0040, 0x0000, 0x0040),
                           setting("LVP", 0x0080, 0x0000, 0x0080),
                           setting("CPD", 0x0100, 0x0100, 0x0000),
                           setting("DEBUG", 0x0800, 0x0800, 0x0000),
                           setting("CP", 0x2000, 0x2000, 0x0000)};
}

// A PIC18 part of seven configuration words, each with two settings.
void givePic18Settings(DeviceRecord& d) {
    for (std::size_t k = 1; k <= std::size_t(limits::ConfigWords); ++k) {
        d.ConfigWordDefined[k] = 1;
        d.ConfigSettings[k] = {
            {QStringLiteral("A"),
             {{QStringLiteral("OFF"), 0x0001, 0x0001}, {QStringLiteral("ON"), 0x0001, 0x0000}}},
            {QStringLiteral("B"),
             {{QStringLiteral("X"), 0x0700, 0x0100}, {QStringLiteral("Y"), 0x0700, 0x0700}}}};
    }
}

// The judgement as the load once made it: the whole file placed a second time, on a session of
// its own with its 2 MiB program image, to learn the configuration words.
void judgedByPlacingTwice(hex::Misfit& misfit, const DeviceRecord& part,
                          const hex::StagedFile& file) {
    auto placed = std::make_unique<Session>();
    placed->device = part;
    EraseIdConfigImage(placed->buffer.ConfigIdImage, part);
    std::vector<std::uint8_t> erased(limits::ConfigIdImageBytes);
    EraseIdConfigImage(erased, part);
    NullOperatorUi ui;
    hex::familyLoad14().place(*placed, ui, file, hex::Misfit(file, nullptr));
    for (int k = 1; k <= limits::ConfigWords; ++k) {
        if (part.ConfigWordDefined[std::size_t(k)] == 0) continue;
        misfit.configWord(part, k,
                          partConfigWord(part, k, imageConfigWord(placed->buffer.ConfigIdImage, k)),
                          partConfigWord(part, k, imageConfigWord(erased, k)), 0x400E);
    }
}

void benchTheJudgement() {
    struct File {
        const char* label;
        const char* programType;
        std::int32_t partWords;
        std::int32_t fileWords;
        int repeats;
    };
    const File files[] = {
        {"14-bit, 64 words", "FLASH4", 8192, 64, 2000},
        {"14-bit, 8K words", "FLASH4", 8192, 8192, 20},
        {"PIC18, 2 MiB program", "18F_01", 1048576, 1048576, 1},
    };
    std::printf("The load's judgement of the configuration settings, median of %d runs, "
                "milliseconds a load\n\n",
                kRuns);
    std::printf("%-22s %12s %12s %12s %12s %12s\n", "file", "placed twice", "judged now",
                "no judgement", "before/none", "now/none");
    for (const File& f : files) {
        const bool pic18 = QString::fromLatin1(f.programType).startsWith(QLatin1String("18F"));
        auto source = randomImage({f.label, f.programType, f.fileWords, 0});
        auto& sd = source->device;
        sd.ConfigValue[1] = 0x3F72;
        if (pic18)
            for (int k = 1; k <= limits::ConfigWords; ++k)
                sd.ConfigValue[std::size_t(k)] = 0x0701;
        else
            source->buffer.ConfigIdImage[14] = 0x3F, source->buffer.ConfigIdImage[15] = 0x72;
        const QByteArray text = pic18 ? hexFileText18(*source) : hexFileText(*source);

        auto target = randomImage({f.label, f.programType, f.partWords, 256});
        pic18 ? givePic18Settings(target->device) : give14BitSettings(target->device);
        const hex::FamilyLoad& now = pic18 ? hex::familyLoad18() : hex::familyLoad14();
        hex::FamilyLoad none = now;
        none.judgeSettings = nullptr;
        hex::FamilyLoad before = now;
        if (!pic18) before.judgeSettings = judgedByPlacingTwice;
        NullOperatorUi ui;
        const auto timeOf = [&](const hex::FamilyLoad& family) {
            return perCallMs([&] { hex::loadText(*target, ui, text, family); }, f.repeats);
        };
        const double withNone = timeOf(none);
        const double withBefore = timeOf(before);
        const double withNow = timeOf(now);
        if (target->run.HexLoadResult != QLatin1String("OK")) {
            std::printf("%s: the file did not load\n", f.label);
            std::exit(1);
        }
        std::printf("%-22s %12.4f %12.4f %12.4f %11.2fx %11.2fx\n", f.label, withBefore, withNow,
                    withNone, withBefore / withNone, withNow / withNone);
    }
    std::printf("\n");
}

} // namespace

int main() {
    benchTheJudgement();
    const QString srecCat = QStandardPaths::findExecutable(QStringLiteral("srec_cat"));
    const QString srecInfo = QStandardPaths::findExecutable(QStringLiteral("srec_info"));
    QTemporaryDir dir;
    if (!dir.isValid()) return 1;
    const Image images[] = {
        {"PIC18, 2 MiB program", "18F_01", 1048576, 1024},
        {"14-bit, 8K words", "FLASH4", 8192, 256},
    };

    double startup = 0;
    if (!srecInfo.isEmpty()) {
        const QString tiny = dir.filePath(QStringLiteral("tiny.hex"));
        QFile file(tiny);
        if (file.open(QIODevice::WriteOnly)) file.write(":00000001FF\r\n");
        file.close();
        startup = medianMs([&] { runTool(srecInfo, {tiny, QStringLiteral("-intel")}); });
    }

    std::printf("HEX load and save, median of %d runs, milliseconds\n\n", kRuns);
    std::printf("%-22s %9s %9s %9s %11s %13s %12s\n", "image", "file MB", "our load", "our save",
                "srec_info", "srec_cat r+w", "load ratio");
    for (const Image& image : images) {
        auto source = randomImage(image);
        const bool pic18 = QString::fromLatin1(image.programType).startsWith(QLatin1String("18F"));
        NullOperatorUi ui;
        const QString ours = dir.filePath(QStringLiteral("ours.hex"));
        const double save = medianMs(
            [&] { pic18 ? SaveHexFile18(*source, ui, ours) : SaveHexFile(*source, ui, ours); });
        auto target = randomImage(image);
        const double load = medianMs(
            [&] { pic18 ? LoadHexFile18(*target, ui, ours) : LoadHexFile(*target, ui, ours); });
        if (target->run.HexLoadResult != QLatin1String("OK") ||
            target->buffer.ProgramImage != source->buffer.ProgramImage) {
            std::printf("%s: the loaded image differs from the saved one\n", image.label);
            return 1;
        }
        double info = -1, cat = -1;
        if (!srecInfo.isEmpty() && !srecCat.isEmpty()) {
            const QString copy = dir.filePath(QStringLiteral("srec.hex"));
            info = medianMs([&] { runTool(srecInfo, {ours, QStringLiteral("-intel")}); });
            cat = medianMs([&] {
                runTool(srecCat,
                        {ours, QStringLiteral("-intel"), QStringLiteral("-o"), copy,
                         QStringLiteral("-intel"), QStringLiteral("-output_block_size=16")});
            });
        }
        std::printf("%-22s %9.2f %9.2f %9.2f %11.2f %13.2f %11.2fx\n", image.label,
                    double(QFileInfo(ours).size()) / 1e6, load, save, info, cat,
                    info > 0 ? load / info : 0.0);
    }
    if (srecInfo.isEmpty() || srecCat.isEmpty())
        std::printf("\nsrecord is not installed: no comparison (Debian package srecord)\n");
    else
        std::printf("\nsrec start-up alone (srec_info on a one-line file): %.2f ms\n"
                    "load ratio = our load / srec_info; below 1 means our load is faster\n",
                    startup);
    return 0;
}
