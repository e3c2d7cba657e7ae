/*
 * Converts between MachineConfig and the installation view. Fill formats each setting as text or
 * as a list index, Type edits those fields, Fields lists them for display, and TakeBack parses
 * them back into the config. Port, tare type and activation are held as indices into static name
 * arrays, and EntryAt clamps any index before it is shown. TextField maps component names to the
 * string members, including the numbered per-line and per-exit ones. ShowPortDevices fills
 * PortDevices, which PortDescription reads.
 */
#include "service/installation.h"

#include <algorithm>
#include <cctype>

#include "base/formats.h"
#include "base/numbers.h"
#include "config/platform_settings.h"

namespace ortavel {

namespace {

// The minimum of this range is the step that the first incremental tare entry stands for.
constexpr settings::Range kTareSteps = *settings::kTareStep.Accepted;
constexpr int kFirstIncrementalTare = 2;  // "TARA INC.(1gr)"
// The characters the duration and the distances take.
constexpr std::size_t kDurationLength = settings::kMagnetDuration.Accepted->Digits();
constexpr std::size_t kDistanceLength = settings::kDistance.Accepted->Digits();

std::string Numbered(std::string_view stem, int number)
{
    return std::string(stem) + std::to_string(number);
}

// The index of text in the list; -1 when it is none of its entries.
template <std::size_t N>
int IndexOf(const std::array<std::string, N>& list, std::string_view text)
{
    const auto found = std::find(list.begin(), list.end(), text);
    return found == list.end() ? -1 : static_cast<int>(found - list.begin());
}

// Text that matches no entry leaves index unchanged but still returns true, so the component
// counts as handled.
template <std::size_t N>
bool ChooseEntry(int& index, const std::array<std::string, N>& list, std::string_view text)
{
    if (const int found = IndexOf(list, text); found >= 0) {
        index = found;
    }
    return true;
}

template <std::size_t N>
const std::string& EntryAt(const std::array<std::string, N>& list, int index)
{
    // An out-of-range index shows the nearest entry: -1 shows the first, N shows the last.
    return list.at(static_cast<std::size_t>(std::clamp(index, 0, static_cast<int>(N) - 1)));
}

// Empty text passes, because all_of over nothing is true, so DurataMagn can be cleared.
bool AllDigits(std::string_view text)
{
    return std::all_of(text.begin(), text.end(),
                       [](char c) { return std::isdigit(static_cast<unsigned char>(c)) != 0; });
}

// Maps per-line tare to 0, per-cup tare to 1, and an incremental tare to 2 + step - Minimum. If
// Minimum were 1, a step of 3 would give 2 - 1 + 3 = 4, which is "TARA INC.(3gr)". The step is
// clamped first, so a stored step outside the range lands on the first or last incremental entry.
int TareTypeOf(const MachineConfig& config)
{
    if (!config.TarePerCup) {
        return 0;
    }
    if (!config.TareIncremental) {
        return 1;
    }
    return kFirstIncrementalTare - kTareSteps.Minimum +
           std::clamp(config.TareStep, kTareSteps.Minimum, kTareSteps.Maximum);
}

}  // namespace

const std::array<std::string, kPortListSize>& InstallationModel::PortNames()
{
    // Built once on the first call. Index 0 means disabled and index n is "COMn", so a list index
    // equals the port number that Fill and TakeBack store.
    static const auto names = [] {
        std::array<std::string, kPortListSize> list;
        list[0] = "non abilitata";
        for (int port = 1; port < kPortListSize; ++port) {
            list[static_cast<std::size_t>(port)] = Numbered("COM", port);
        }
        return list;
    }();
    return names;
}

const std::array<std::string, kTareTypeCount>& InstallationModel::TareTypeNames()
{
    static const std::array<std::string, kTareTypeCount> names{
        "TARA/LINEA",     "TARA/TAZZA",     "TARA INC.(1gr)", "TARA INC.(2gr)",
        "TARA INC.(3gr)", "TARA INC.(4gr)", "TARA INC.(5gr)", "TARA INC.(6gr)"};
    return names;
}

const std::array<std::string, 2>& InstallationModel::ActivationNames()
{
    static const std::array<std::string, 2> names{"variabile", "100%"};
    return names;
}

std::string* InstallationModel::TextField(std::string_view component)
{
    // kPlain and plain are parallel: each name must sit at the same position as the member it
    // selects.
    static constexpr std::string_view kPlain[] = {"LineeSel1", "UsciteSel2", "NumTazze1",
                                                  "rittara",   "PesMin",     "FaseZero",
                                                  "Apertura",  "DurataMagn"};
    std::string* plain[] = {&LineeSel1, &UsciteSel2, &NumTazze1, &rittara,
                            &PesMin,    &FaseZero,   &Apertura,  &DurataMagn};
    for (std::size_t index = 0; index < std::size(kPlain); ++index) {
        if (component == kPlain[index]) {
            return plain[index];
        }
    }
    // The numbered names are rebuilt on every lookup. A name matching none of them yields nullptr,
    // and Type then answers false.
    for (int line = 1; line <= kLineCount; ++line) {
        const auto at = static_cast<std::size_t>(line - 1);
        if (component == Numbered("Kappa", line)) {
            return &Kappa[at];
        }
        if (component == Numbered("Ini", line)) {
            return &Ini[at];
        }
        if (component == Numbered("Fin", line)) {
            return &Fin[at];
        }
    }
    for (int exit = 1; exit <= kExitCount; ++exit) {
        if (component == Numbered("Dist", exit)) {
            return &Dist[static_cast<std::size_t>(exit - 1)];
        }
    }
    return nullptr;
}

bool InstallationModel::Type(std::string_view component, std::string_view text)
{
    if (component == "ComSel1") {
        return ChooseEntry(ComSel1, PortNames(), text);
    }
    if (component == "ComSel2") {
        return ChooseEntry(ComSel2, PortNames(), text);
    }
    if (component == "tiptara") {
        return ChooseEntry(tiptara, TareTypeNames(), text);
    }
    if (component == "TipoAttivMagn1") {
        return ChooseEntry(TipoAttivMagn1, ActivationNames(), text);
    }
    if (component == "SensCatena") {
        // A text TypedTick does not recognise leaves the check box as it was.
        SensCatena = TypedTick(text).value_or(SensCatena);
        return true;
    }
    std::string* field = TextField(component);
    if (field == nullptr) {
        return false;
    }
    // A duration that is too long or contains a non-digit is dropped silently. The field keeps its
    // old text, and true is still returned.
    if (component == "DurataMagn" && (text.size() > kDurationLength || !AllDigits(text))) {
        return true;
    }
    *field = component.starts_with("Dist") ? std::string(text.substr(0, kDistanceLength))
                                           : std::string(text);
    return true;
}

PressOutcome InstallationModel::Press(std::string_view button)
{
    // The buttons answer to their names and to their captions.
    if (button == "Button1" || button == "Salva") {
        // Saving only reports the confirmation. The config changes only when TakeBack is called.
        return PressOutcome::Confirms;
    }
    if (button == "Button2" || button == "Stampa") {
        // Without a print callback, "Stampa" does nothing but still reports Done.
        if (print_) {
            print_();
        }
        return PressOutcome::Done;
    }
    if (button == "SpeedButton1") {
        SpeedButton1 = !SpeedButton1;
        return PressOutcome::Done;
    }
    return PressOutcome::NoSuchButton;
}

std::vector<ViewField> InstallationModel::Fields() const
{
    // The order is fixed: the general fields, then Kappa for every line, then Ini and Fin paired
    // per line, then the magnet and distance fields.
    std::vector<ViewField> fields{
        {"ComSel1", EntryAt(PortNames(), ComSel1)},
        {"ComSel2", EntryAt(PortNames(), ComSel2)},
        {"LineeSel1", LineeSel1},
        {"UsciteSel2", UsciteSel2},
        {"NumTazze1", NumTazze1},
        {"SpeedButton1", SpeedButton1 ? "Destra" : "Sinistra"},
        {"rittara", rittara},
        {"tiptara", EntryAt(TareTypeNames(), tiptara)},
        {"PesMin", PesMin},
        {"SensCatena", SensCatena ? "1" : "0"},
    };
    for (int line = 1; line <= kLineCount; ++line) {
        fields.push_back({Numbered("Kappa", line), Kappa[static_cast<std::size_t>(line - 1)]});
    }
    for (int line = 1; line <= kLineCount; ++line) {
        fields.push_back({Numbered("Ini", line), Ini[static_cast<std::size_t>(line - 1)]});
        fields.push_back({Numbered("Fin", line), Fin[static_cast<std::size_t>(line - 1)]});
    }
    fields.push_back({"FaseZero", FaseZero});
    fields.push_back({"TipoAttivMagn1", EntryAt(ActivationNames(), TipoAttivMagn1)});
    fields.push_back({"Apertura", Apertura});
    fields.push_back({"DurataMagn", DurataMagn});
    for (int exit = 1; exit <= kExitCount; ++exit) {
        fields.push_back({Numbered("Dist", exit), Dist[static_cast<std::size_t>(exit - 1)]});
    }
    return fields;
}

void InstallationModel::Fill(const MachineConfig& config)
{
    // A stored port outside the list is clamped here, so TakeBack writes the clamped value back: a
    // port of 40 would return as kPortListSize - 1.
    ComSel1 = std::clamp(config.SerialPort, 0, kPortListSize - 1);
    ComSel2 = std::clamp(config.AuxSerialPort, 0, kPortListSize - 1);
    LineeSel1 = RightAlignedNumber(config.LineCount, 1);
    UsciteSel2 = RightAlignedNumber(config.ExitCount, 2);
    NumTazze1 = RightAlignedNumber(config.CupCount, 4);
    SpeedButton1 = config.EncoderRightHand;
    rittara = RightAlignedNumber(config.TareDelay, 1);
    tiptara = TareTypeOf(config);
    PesMin = RightAlignedNumber(config.MinimumWeight, 2);
    SensCatena = config.ChainSensor;
    for (std::size_t line = 0; line < kLineCount; ++line) {
        Kappa[line] = RightAlignedNumber(config.LineK[line], 4);
        Ini[line] = RightAlignedNumber(config.WeighStart[line], 2);
        Fin[line] = RightAlignedNumber(config.WeighEnd[line], 2);
    }
    FaseZero = RightAlignedNumber(config.EncoderZero, 2);
    // Any activation other than full shows as "variabile", and TakeBack then stores the variable
    // constant.
    TipoAttivMagn1 = config.MagnetActivation == kMagnetActivationFull ? 1 : 0;
    Apertura = RightAlignedNumber(config.MagnetOpening, 2);
    // The duration's field takes digits only, so it shows none of the other fields' blanks.
    DurataMagn = ZeroFilledNumber(config.MagnetDuration, 2);
    for (std::size_t exit = 0; exit < kExitCount; ++exit) {
        Dist[exit] = RightAlignedNumber(config.Distance[exit], 2);
    }
    // Copied for printing only; TakeBack never writes it back.
    Magnets = config.MagnetTable;
}

void InstallationModel::ShowPortDevices(const PlatformSettings& platform)
{
    for (int port = 1; port < kPortListSize; ++port) {
        // Entry 0 is not touched, so it keeps whatever it held, empty by default, and "non
        // abilitata" is described without a device.
        PortDevices[static_cast<std::size_t>(port)] = platform.ComPath(port);
    }
}

std::string InstallationModel::PortDescription(int index) const
{
    const std::string& name = EntryAt(PortNames(), index);
    const std::string& device =
        PortDevices.at(static_cast<std::size_t>(std::clamp(index, 0, kPortListSize - 1)));
    // An empty device leaves only the entry's name.
    return device.empty() ? name : name + " (" + device + ")";
}

void InstallationModel::TakeBack(MachineConfig& config) const
{
    config.SerialPort = ComSel1;
    config.AuxSerialPort = ComSel2;
    config.LineCount = LeadingInteger(LineeSel1);
    config.ExitCount = LeadingInteger(UsciteSel2);
    config.CupCount = LeadingInteger(NumTazze1);
    config.EncoderRightHand = SpeedButton1;
    // The tare delay alone is read strictly: a text that is not a number stores no delay.
    config.TareDelay = TryStrToInt(rittara).value_or(0);
    // Index 0 is per-line tare, 1 is per-cup, and 2 onwards are the incremental tares, which are
    // also per cup.
    config.TarePerCup = tiptara >= 1;
    config.TareIncremental = tiptara >= kFirstIncrementalTare;
    // TareStep is changed only for an incremental tare; otherwise the stored step is kept. For
    // example, with Minimum 1, tiptara 4 stores 4 - 2 + 1 = 3.
    if (config.TareIncremental) {
        config.TareStep = tiptara - kFirstIncrementalTare + kTareSteps.Minimum;
    }
    config.MinimumWeight = LeadingInteger(PesMin);
    config.ChainSensor = SensCatena;
    for (std::size_t line = 0; line < kLineCount; ++line) {
        config.LineK[line] = LeadingInteger(Kappa[line]);
        config.WeighStart[line] = LeadingInteger(Ini[line]);
        config.WeighEnd[line] = LeadingInteger(Fin[line]);
    }
    config.EncoderZero = LeadingInteger(FaseZero);
    config.MagnetActivation =
        TipoAttivMagn1 == 1 ? kMagnetActivationFull : kMagnetActivationVariable;
    config.MagnetOpening = LeadingInteger(Apertura);
    config.MagnetDuration = LeadingInteger(DurataMagn);
    for (std::size_t exit = 0; exit < kExitCount; ++exit) {
        config.Distance[exit] = LeadingInteger(Dist[exit]);
    }
    // The exits past the view's last share its distance.
    for (std::size_t exit = kExitCount; exit < kDistanceCount; ++exit) {
        config.Distance[exit] = config.Distance[kExitCount - 1];
    }
}

}  // namespace ortavel
