#include "area_registration.h"

#include "generic_area_procedures.h"
#include "operation_environment.h"

#include "core/session.h"
#include "devices/common/program_run_line.h"
#include "devices/pic12/pic12_commands.h"
#include "devices/pic12/pic12f683.h"
#include "devices/pic16f87x/pic16f87x_modules.h"
#include "devices/pic18/pic18_module.h"
#include "devices/pic18/pic18_modules.h"
#include "devices/pic18/pic18_variant.h"

namespace tavrin {

namespace {

// The module parts whose program-memory read the window ends with the words of the PIC12F683 and
// PIC16F87x modules; the PIC18 modules' own last word stays.
const QString kFlashReadDone =
    QStringLiteral("Ｆｌａｓｈプログラムメモリ＆コンフィグレーションワード 読み出し終了");

} // namespace

void registerAreaProcedures(OperationEnvironment& env, const std::function<void()>& programRun) {
    ModuleContext& ctx = env;
    RunState& run = env.s.run;

    env.areas.addGeneric(genericAreaProcedures(env, programRun));

    using pic12::Pic12F683;
    AreaProcedures f683;
    f683.eraseChip = [&ctx, &run] { Pic12F683(ctx).EraseChip(run.ChipEraseResult); };
    // The program-memory erase reports through a copy: the program step's result stays.
    f683.eraseProgramMemory = [&ctx, &run] {
        QString copy = run.ProgramStepResult;
        Pic12F683(ctx).EraseProgramMemoryAndConfig(copy);
    };
    f683.eraseEepromMemory = [&ctx, &run] {
        Pic12F683(ctx).EraseEepromMemory(run.EepromStepResult);
    };
    f683.programEepromMemory = [&ctx] { Pic12F683(ctx).ProgramEepromMemory(); };
    // The main window's program run, which gives it to the module's own with the window's flags.
    f683.programProgramMemoryAndConfig = programRun;
    f683.readProgramMemory = [&ctx, &run] {
        Pic12F683(ctx).ReadProgramMemory(run.ProgramStepResult);
    };
    f683.readConfigWords = [&ctx, &run] {
        Pic12F683(ctx).ReadConfigWords(run.ConfigStepResult, run.CodeProtectState);
    };
    f683.readEepromMemory = [&ctx, &run] { Pic12F683(ctx).ReadEepromMemory(run.EepromStepResult); };
    f683.programReadDone = kFlashReadDone;
    env.areas.add(QString::fromLatin1(pic12::kPic12F683Module), std::move(f683));

    int familyCount = 0;
    const Pic16F87xVariant* family = pic16F87xVariants(&familyCount);
    for (int i = 0; i < familyCount; ++i) {
        // Each procedure gets a module of its own.
        auto module = [&ctx, variant = &family[i]] {
            return std::make_unique<Pic16F87xModule>(ctx, *variant);
        };
        AreaProcedures p;
        p.eraseChip = [module, &run] { module()->EraseChip(run.ChipEraseResult); };
        p.eraseProgramMemory = [module, &run] {
            QString copy = run.ProgramStepResult;
            module()->EraseProgramMemory(copy);
        };
        p.eraseEepromMemory = [module, &run] { module()->EraseEepromMemory(run.EepromStepResult); };
        p.programEepromMemory = [module] { module()->ProgramEepromMemory(); };
        // Each write of it that reached the board leaves one record: the last status, or the
        // loss of the board.
        p.programProgramMemoryAndConfig = [module, &ctx] {
            ProgramRunLine line(ctx, ctx.currentSettings());
            if (module()->ProgramProgramMemoryAndConfig()) line.reachedVerdict();
        };
        p.readProgramMemory = [module, &run] {
            module()->ReadProgramMemory(run.ProgramStepResult);
        };
        p.readConfigWords = [module, &run] {
            module()->ReadConfigWords(run.ConfigStepResult, run.CodeProtectState);
        };
        p.readEepromMemory = [module, &run] { module()->ReadEepromMemory(run.EepromStepResult); };
        p.programReadDone = kFlashReadDone;
        env.areas.add(QString::fromLatin1(family[i].moduleName), std::move(p));
    }

    int count = 0;
    const Pic18Variant* const* variants = pic18Variants(count);
    for (int i = 0; i < count; ++i) {
        const Pic18Variant* v = variants[i];
        AreaProcedures p;
        p.eraseChip = [&ctx, &run, v] { Pic18Module(*v, ctx).EraseChip(run.ProgramStepResult); };
        p.eraseProgramMemory = [&ctx, &run, v] {
            Pic18Module(*v, ctx).EraseProgramMemory(run.ProgramStepResult);
        };
        p.eraseEepromMemory = [&ctx, &run, v] {
            Pic18Module(*v, ctx).EraseEepromMemory(run.EepromStepResult);
        };
        // A failed write is not verified: its failure stays the last word.
        p.programEepromMemory = [&ctx, &run, v] {
            Pic18Module m(*v, ctx);
            m.WriteEepromMemory(run.EepromStepResult);
            if (run.EepromStepResult == result::OK && !boardLost(ctx))
                m.VerifyEepromMemory(run.EepromVerifyResult);
        };
        // The program run, told by the window to leave the data EEPROM alone; its verdict worded
        // its own way goes into the line with logResult.
        p.programProgramMemoryAndConfig = [&ctx, v] {
            ProgramRunLine line(ctx, ctx.currentSettings());
            Pic18Module(*v, ctx).ProgramDevice(line);
        };
        p.readProgramMemory = [&ctx, &run, v] {
            Pic18Module(*v, ctx).ReadProgramMemory(run.ProgramStepResult);
        };
        p.readConfigWords = [&ctx, &run, v] {
            Pic18Module(*v, ctx).ReadConfigWords(run.ConfigStepResult, run.CodeProtectState);
        };
        p.readEepromMemory = [&ctx, &run, v] {
            Pic18Module(*v, ctx).ReadEepromMemory(run.EepromStepResult);
        };
        p.programReadDone.clear();
        env.areas.add(v->ModuleName, std::move(p));
    }
}

} // namespace tavrin
