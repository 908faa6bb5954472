#include "device_layout.h"

#include "core/calibration_types.h"

namespace tavrin {

namespace {

enum class IdBox { Keep, Pic18, Standard };

struct LayoutRule {
    const char* programType; // nullptr: every other type
    int infoTab;             // -1: none shown
    bool calibrationFields;  // the fields of tab 0 are offered
    bool parity;
    IdBox idBox;
};

// A type whose calibration row has a calibration word (core/calibration_types.h), whatever its
// name: the calibration fields, on the tab that holds them, and the ID box as the buffer fill
// showed it.
constexpr LayoutRule kCalibratedRule = {nullptr, 0, true, false, IdBox::Keep};

// The other types: first matching row wins; types compare exactly.
constexpr LayoutRule kRules[] = {
    {"EPROM2", 1, false, true, IdBox::Keep},
    {"18F_00", 2, false, false, IdBox::Pic18},
    {"18F_01", 2, false, false, IdBox::Pic18},
    {nullptr, -1, false, false, IdBox::Standard},
};

const LayoutRule& ruleFor(const QString& type) {
    if (isCalibratedType(type)) return kCalibratedRule;
    for (const LayoutRule& r : kRules)
        if (!r.programType || type == QLatin1String(r.programType)) return r;
    return kRules[std::size(kRules) - 1];
}

} // namespace

DeviceLayout deviceLayoutFor(const QString& programType,
                             const std::array<std::int16_t, 21>& configWordDefined) {
    DeviceLayout l;
    for (int k = 1; k <= 7; ++k)
        l.configTabShown[k - 1] = configWordDefined[k] == 1;

    const LayoutRule& rule = ruleFor(programType);
    if (rule.infoTab >= 0) {
        l.infoTabSelected = rule.infoTab;
        l.infoTabShown[rule.infoTab] = true;
    }
    if (rule.calibrationFields) {
        l.calibLabelsEnabled = true;
        l.calibChoiceShown = l.calibChoiceEnabled = l.calibChoiceChecked = true;
        l.calibText = QStringLiteral("FF");
        l.bandgapText = QStringLiteral("3");
        l.bandgapLabelEnabled = hasBandgapBits(programType);
    }
    l.parityEnabled = rule.parity;
    switch (rule.idBox) {
    case IdBox::Keep:
        break;
    case IdBox::Pic18:
        l.deviceIdLabels = QStringLiteral("--");
        l.frame2Visible = true;
        l.idDevRevLabelsShown = false;
        l.idMaxLength = 8;
        l.idText = QStringLiteral("FFFFFFFF");
        break;
    case IdBox::Standard:
        l.deviceIdLabels = QStringLiteral("--");
        l.frame2Visible = true;
        l.idDevRevLabelsShown = true;
        l.idText = QStringLiteral("FFFF");
        break;
    }
    return l;
}

void showCalibrationTabAlone(DeviceLayout& layout) {
    layout.infoTabShown.fill(false);
    layout.infoTabShown[4] = true;
    layout.infoTabSelected = 4;
    layout.calibChoiceShown = true;
    layout.calibChoiceEnabled = false;
    layout.frame2Visible = true;
}

} // namespace tavrin
