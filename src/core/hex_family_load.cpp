#include "hex_family_load.h"

#include "session.h"

namespace tavrin::hex {

void loadText(Session& s, OperatorUi& ui, const QByteArray& text, LoadProgress& progress,
              const BeforeLoading& beforeLoading, const DeviceRecord* partToCome,
              const FamilyLoad& family) {
    s.run.HexLoadResult.clear();
    s.run.HexLoadChangedSettings = false;
    const DeviceRecord& part = partToCome ? *partToCome : s.device;
    const StagedFile file = stageRecords(text, family.judge, &progress);
    // Nothing changes before the whole file has been read and judged.
    if (file.failed || (family.loadsFor && !family.loadsFor(part))) {
        failLoad(s, ui, family.failDetail);
        return;
    }
    if (file.records.empty()) {
        failNothingLoaded(s, ui, file, family.outsideWhere);
        return;
    }
    Misfit misfit = family.misfitOf(part, file);
    if (family.judgeSettings) family.judgeSettings(misfit, part, file);
    if (!loadsDespiteMisfit(ui, part, misfit)) {
        declineMisfit(ui, s.run.HexLoadResult);
        return;
    }
    resetIdText(s);
    if (beforeLoading) beforeLoading(misfit.any());
    if (!partCame(s, ui, partToCome)) return;
    family.place(s, ui, file, misfit);
    s.run.HexLoadChangedSettings = misfit.changesSettings();
    showLoadedStatus(s, ui, file, family.outsideWhere);
    s.run.HexLoadResult = result::OK;
}

void loadFile(Session& s, OperatorUi& ui, const QString& path, const BeforeLoading& beforeLoading,
              const DeviceRecord* partToCome, const FamilyLoad& family) {
    s.run.HexLoadResult.clear();
    QByteArray text;
    LoadProgress progress(ui);
    if (beginFileLoad(s, ui, path, family.failDetail, text, progress))
        loadText(s, ui, text, progress, beforeLoading, partToCome, family);
}

void loadText(Session& s, OperatorUi& ui, const QByteArray& text, const FamilyLoad& family) {
    beginLoad(s, ui);
    LoadProgress progress(ui);
    loadText(s, ui, text, progress, {}, nullptr, family);
}

} // namespace tavrin::hex

namespace tavrin {

void LoadHexText(Session& s, OperatorUi& ui, const QByteArray& text) {
    hex::loadText(s, ui, text, hex::familyLoad14());
}

void LoadHexText18(Session& s, OperatorUi& ui, const QByteArray& text) {
    hex::loadText(s, ui, text, hex::familyLoad18());
}

void LoadHexFile(Session& s, OperatorUi& ui, const QString& path,
                 const BeforeLoading& beforeLoading, const DeviceRecord* partToCome) {
    hex::loadFile(s, ui, path, beforeLoading, partToCome, hex::familyLoad14());
}

void LoadHexFile18(Session& s, OperatorUi& ui, const QString& path,
                   const BeforeLoading& beforeLoading, const DeviceRecord* partToCome) {
    hex::loadFile(s, ui, path, beforeLoading, partToCome, hex::familyLoad18());
}

} // namespace tavrin
