#include "gpasm_report.h"

#include <QFile>
#include <QMap>
#include <QProcess>
#include <QRegularExpression>
#include <QStringList>

namespace tavrin::test {

namespace {

std::int64_t hexValue(const QString& text) {
    bool ok = false;
    const std::int64_t v = text.toLongLong(&ok, 16);
    return ok ? v : -1;
}

} // namespace

std::int32_t GpasmDirective::mask() const {
    std::int32_t m = 0;
    for (const auto& option : options)
        m |= option.second;
    return m;
}

std::optional<GpasmReport> parseGpasmReport(const QString& part, const QString& text) {
    static const QRegularExpression names(QStringLiteral("^Names\\s*:\\s*(.*)$"),
                                          QRegularExpression::MultilineOption);
    auto it = names.globalMatch(text);
    QStringList listed;
    while (it.hasNext())
        listed << it.next().captured(1);
    if (listed.size() != 1) return std::nullopt;
    bool named = false;
    for (const QString& n : listed.front().split(QLatin1Char(',')))
        named = named || n.trimmed() == QStringLiteral("pic") + part.toLower();
    if (!named) return std::nullopt;

    static const QRegularExpression klass(QStringLiteral("^Class\\s*:\\s*(\\S+)"));
    static const QRegularExpression size(QStringLiteral("^Program Size\\s*:\\s*(\\d+)\\s+(\\w+)"));
    static const QRegularExpression idlocs(
        QStringLiteral("^Idlocs Range\\s*:\\s*0x([0-9A-Fa-f]+)"));
    static const QRegularExpression eeprom(
        QStringLiteral("^EEPROM Range\\s*:\\s*0x([0-9A-Fa-f]+)\\s*-\\s*0x([0-9A-Fa-f]+)"));
    static const QRegularExpression cell(
        QStringLiteral("^\\s*Config Word\\s*:\\s*address = 0x([0-9A-Fa-f]+), mask = "
                       "0x([0-9A-Fa-f]+), default = 0x([0-9A-Fa-f]+)"));
    static const QRegularExpression directive(QStringLiteral("^\\s*Directive:\\s*(\\S+)"));
    static const QRegularExpression option(
        QStringLiteral("^\\s*Option:\\s*(\\S+)\\s*=\\s*0x([0-9A-Fa-f]+)"));

    GpasmReport r;
    for (const QString& line : text.split(QLatin1Char('\n'))) {
        QRegularExpressionMatch m;
        if ((m = klass.match(line)).hasMatch()) {
            r.coreClass = m.captured(1);
        } else if ((m = size.match(line)).hasMatch()) {
            const int n = m.captured(1).toInt();
            r.programWords = m.captured(2) == QLatin1String("bytes") ? n / 2 : n;
        } else if ((m = idlocs.match(line)).hasMatch()) {
            r.idFirst = hexValue(m.captured(1));
        } else if ((m = eeprom.match(line)).hasMatch()) {
            r.eeprom = {hexValue(m.captured(1)), hexValue(m.captured(2))};
        } else if ((m = cell.match(line)).hasMatch()) {
            r.cells.push_back({hexValue(m.captured(1)),
                               std::int32_t(hexValue(m.captured(2))),
                               std::int32_t(hexValue(m.captured(3))),
                               {}});
        } else if ((m = directive.match(line)).hasMatch()) {
            if (r.cells.empty()) return std::nullopt;
            r.cells.back().directives.push_back({m.captured(1), {}});
        } else if ((m = option.match(line)).hasMatch()) {
            if (r.cells.empty() || r.cells.back().directives.empty()) return std::nullopt;
            r.cells.back().directives.back().options.emplace_back(
                m.captured(1), std::int32_t(hexValue(m.captured(2))));
        }
    }
    return r;
}

namespace {

// The setting and option of a header's option name: _CP_ON is CP ON, _LP_OSC is OSC LP.
std::optional<std::pair<QString, QString>> headerOption(const QString& name) {
    QStringList words = name.mid(1).split(QLatin1Char('_'));
    if (words.size() < 2) return std::nullopt;
    if (words.back() == QLatin1String("OSC")) {
        words.removeLast();
        return std::pair{QStringLiteral("OSC"), words.join(QLatin1Char('_'))};
    }
    const QString option = words.takeLast();
    return std::pair{words.join(QLatin1Char('_')), option};
}

QString fileText(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? QString::fromLatin1(f.readAll()) : QString();
}

} // namespace

std::optional<GpasmReport> parseGputilsHeader(const QString& header, const QString& linker) {
    static const QRegularExpression config(
        QStringLiteral("^\\s*_CONFIG1?\\s+EQU\\s+H'([0-9A-Fa-f]+)'"),
        QRegularExpression::MultilineOption);
    static const QRegularExpression value(
        QStringLiteral("^\\s*(_\\w+)\\s+EQU\\s+H'([0-9A-Fa-f]+)'"),
        QRegularExpression::MultilineOption);
    static const QRegularExpression page(
        QStringLiteral("^CODEPAGE\\s+NAME=(\\S+)\\s+START=0x([0-9A-Fa-f]+)\\s+END=0x([0-9A-Fa-f]+)"
                       "(\\s+PROTECTED)?"),
        QRegularExpression::MultilineOption);
    const auto address = config.match(header);
    const qsizetype options =
        header.indexOf(QRegularExpression(QStringLiteral("CONFIG1? Options")));
    if (!address.hasMatch() || options < 0) return std::nullopt;

    GpasmReport r;
    GpasmConfigCell cell{hexValue(address.captured(1)), 0, 0xFFFF, {}};
    if (cell.address == 0xFFF)
        r.coreClass = QStringLiteral("PIC12");
    else if (cell.address == 0x2007)
        r.coreClass = QStringLiteral("PIC14");
    else
        return std::nullopt;
    const std::int32_t width = cell.address == 0xFFF ? 0x0FFF : 0x3FFF;
    // Each option is the whole word with the bits it needs cleared; a setting's bits are those
    // any of its options clears.
    QStringList order;
    QMap<QString, std::vector<std::pair<QString, std::int32_t>>> settings;
    for (auto it = value.globalMatch(header, options); it.hasNext();) {
        const auto m = it.next();
        const auto named = headerOption(m.captured(1));
        if (!named) return std::nullopt;
        if (!settings.contains(named->first)) order << named->first;
        settings[named->first].emplace_back(named->second,
                                            std::int32_t(hexValue(m.captured(2))) & width);
    }
    for (const QString& name : order) {
        std::int32_t mask = 0;
        for (const auto& o : settings[name])
            mask |= ~o.second & width;
        GpasmDirective d{name, {}};
        for (const auto& o : settings[name])
            d.options.emplace_back(o.first, o.second & mask);
        cell.mask |= mask;
        cell.directives.push_back(d);
    }
    r.cells.push_back(cell);
    for (auto it = page.globalMatch(linker); it.hasNext();) {
        const auto m = it.next();
        const std::int64_t start = hexValue(m.captured(2)), end = hexValue(m.captured(3));
        if (m.captured(1) == QLatin1String(".idlocs"))
            r.idFirst = start;
        else if (m.captured(1) == QLatin1String("eedata"))
            r.eeprom = {start, end};
        else if (m.captured(4).isEmpty())
            r.programWords += std::int32_t(end - start + 1);
    }
    return r;
}

GpasmQuery queryGpasm(const QString& part) {
    GpasmQuery q;
    QProcess gpasm;
    gpasm.start(QStringLiteral("gpasm"), {QStringLiteral("-p") + part, QStringLiteral("-s")});
    if (!gpasm.waitForStarted(10000)) {
        q.outcome = GpasmOutcome::NotInstalled;
        return q;
    }
    gpasm.closeWriteChannel();
    if (!gpasm.waitForFinished(10000)) {
        gpasm.kill();
        gpasm.waitForFinished(1000);
        return q;
    }
    const QString out = QString::fromUtf8(gpasm.readAllStandardOutput());
    auto report = parseGpasmReport(part, out);
    // A part gpasm knows without configuration entries: its header and linker script tell.
    if (!report && out.trimmed().isEmpty() &&
        QString::fromUtf8(gpasm.readAllStandardError())
            .contains(QLatin1String("has no entries in the config db"))) {
        const QString share = QStringLiteral("/usr/share/gputils/");
        report = parseGputilsHeader(
            fileText(share + QStringLiteral("header/p") + part + QStringLiteral(".inc")),
            fileText(share + QStringLiteral("lkr/") + part + QStringLiteral("_g.lkr")));
    }
    if (!report) {
        q.outcome = GpasmOutcome::UnknownPart;
        return q;
    }
    q.outcome = GpasmOutcome::Found;
    q.report = *report;
    return q;
}

} // namespace tavrin::test
