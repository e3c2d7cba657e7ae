#include "packhouse_day.h"

#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <fstream>
#include <functional>
#include <iterator>

#include "archive/note_archive.h"

namespace ortavel::day {
namespace {

using namespace std::chrono_literals;

constexpr auto kPatience = 30s;
// A unit that goes silent in the middle of a pass's exchanges costs each of them its whole wait
// (four classes of totals after a program report are half a minute) before the status request
// that finds it off.
constexpr auto kSilencePatience = 90s;
constexpr auto kPollSlice = 100ms;
// The workstation takes the colour unit back through its whole configuration.
constexpr auto kColourPatience = 120s;
// Long enough for a few status polls, so that the workstation has seen what the unit did.
constexpr auto kSettle = 1500ms;
constexpr std::string_view kGrading = "(4)Lav.";
// A trace count this large runs a started unload countdown out at the next poll.
constexpr int kRunOutTraceCount = 400;
constexpr std::string_view kTechnicianLogin = "GX6 Pwyscp emhdht j3.2";

bool PollUntil(DayRig& rig, const std::function<bool()>& done,
               std::chrono::milliseconds patience = kPatience)
{
    const auto deadline = std::chrono::steady_clock::now() + patience;
    while (!done()) {
        if (std::chrono::steady_clock::now() > deadline) {
            return false;
        }
        rig.Pause(kPollSlice);
    }
    return true;
}

std::string BinCode(int lot)
{
    const std::string digits = std::to_string(lot);
    return "80012345" + std::string(5 - std::min<std::size_t>(5, digits.size()), '0') + digits;
}

std::string FileText(const std::filesystem::path& file)
{
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The technician's side of the remote server: one line written, the reply read until it holds
// the text or a few seconds pass.
class Technician {
public:
    explicit Technician(int port) : descriptor_(::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0))
    {
        sockaddr_in server{};
        server.sin_family = AF_INET;
        server.sin_port = htons(static_cast<std::uint16_t>(port));
        server.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        connected_ =
            ::connect(descriptor_, reinterpret_cast<const sockaddr*>(&server), sizeof server) == 0;
    }
    ~Technician() { ::close(descriptor_); }
    Technician(const Technician&) = delete;
    Technician& operator=(const Technician&) = delete;

    bool Exchange(std::string_view line, std::string_view awaited)
    {
        const std::string bytes = std::string(line) + "\r\n";
        if (!connected_ || ::send(descriptor_, bytes.data(), bytes.size(), MSG_NOSIGNAL) !=
                               static_cast<ssize_t>(bytes.size())) {
            return false;
        }
        std::string received;
        const auto deadline = std::chrono::steady_clock::now() + 10s;
        while (received.find(awaited) == std::string::npos) {
            if (std::chrono::steady_clock::now() > deadline) {
                return false;
            }
            pollfd wait{descriptor_, POLLIN, 0};
            if (::poll(&wait, 1, 100) <= 0) {
                continue;
            }
            std::array<char, 4096> buffer{};
            const ssize_t count = ::recv(descriptor_, buffer.data(), buffer.size(), 0);
            if (count <= 0) {
                return false;
            }
            received.append(buffer.data(), static_cast<std::size_t>(count));
        }
        return true;
    }

private:
    int descriptor_;
    bool connected_ = false;
};

}  // namespace

PackhouseDay::PackhouseDay(DayRig& rig, DayLedger& ledger, int lots, std::uint32_t seed,
                           bool withKills)
    : rig_(rig), ledger_(ledger), lots_(lots), random_(seed)
{
    if (!withKills) {
        return;
    }
    // Two lots closed by hand, at random, each get a kill at a random moment of their grading.
    std::vector<int> candidates;
    for (int lot = 1; lot <= lots_; ++lot) {
        if (ClosingOf(lot) == Closing::ByHand) {
            candidates.push_back(lot);
        }
    }
    std::shuffle(candidates.begin(), candidates.end(), random_);
    kills_.assign(candidates.begin(),
                  candidates.begin() + std::min<std::ptrdiff_t>(2, std::ssize(candidates)));
}

DayReport PackhouseDay::Run()
{
    // The unit starts without programs: the operator's first act is choosing the work program.
    if (!PollUntil(rig_, [this] {
            const std::string unit = rig_.LastPanel(3);
            return unit == "(1)STBY" || unit == kGrading || unit == "(2)Enc.";
        })) {
        report_.Discrepancies.push_back("la centralina non è stata inizializzata");
        return report_;
    }
    if (rig_.LastPanel(3) == "(1)STBY") {
        ChooseProgram(1);
    }
    for (int lot = 1; lot <= lots_; ++lot) {
        RunLot(lot);
        if (Is(lot, 0.35) || Is(lot, 0.8)) {
            Print();
        }
        if (Is(lot, 0.6)) {
            RemoteSession();
        }
    }
    return report_;
}

// The lot at this fraction of the day; every day of at least one lot has it.
bool PackhouseDay::Is(int lot, double fraction) const
{
    return lot == std::max(1, static_cast<int>(std::lround(lots_ * fraction)));
}

PackhouseDay::Closing PackhouseDay::ClosingOf(int lot) const
{
    if (lot % 8 == 5) {
        return Closing::Resumed;
    }
    return lot % 3 == 0 ? Closing::ByCountdown : Closing::ByHand;
}

void PackhouseDay::RunLot(int lot)
{
    Closing closing = ClosingOf(lot);
    if (closing == Closing::Resumed && ledger_.Notes() == 0) {
        closing = Closing::ByHand;
    }
    if (!StartGrading()) {
        report_.Discrepancies.push_back("partita " + std::to_string(lot) +
                                        ": la centralina non lavora");
        return;
    }
    if (lot % 6 == 1 && lot > 1) {
        ChangeProgram(lot);
    }
    // The note a resumed lot continues: the one closed the longest ago among the last four.
    const int resumed = closing == Closing::Resumed ? std::max(1, ledger_.Notes() - 3) : 0;
    std::string remark;
    if (resumed >= 1) {
        if (!ResumeNote(resumed)) {
            report_.Discrepancies.push_back("partita " + std::to_string(lot) +
                                            ": la bolla ripresa non è tornata in centralina");
            return;
        }
        remark = ledger_.Final(resumed).Remark;
    } else {
        if (!ZeroAccounting()) {
            report_.Discrepancies.push_back("partita " + std::to_string(lot) +
                                            ": azzeramento non arrivato alla centralina");
            return;
        }
        if (!TypeHeader(lot)) {
            report_.Discrepancies.push_back("partita " + std::to_string(lot) +
                                            ": l'intestazione non è arrivata in \"dati.tmp\"");
            return;
        }
        remark = "lotto " + std::to_string(lot);
    }
    if (closing == Closing::ByCountdown) {
        remark = BinCode(lot);
        rig_.ScanBinCode(remark);
    }
    GradeWithEvents(lot, closing);
    const LotCount count = StopAndCount(remark);
    if (std::all_of(count.Grams.begin(), count.Grams.end(),
                    [](long long grams) { return grams == 0; })) {
        report_.Discrepancies.push_back("partita " + std::to_string(lot) +
                                        ": la centralina non ha contato nulla");
    }
    const bool closed = CloseLot(closing, resumed);
    if (serverStopped_) {
        serverStopped_ = false;
        rig_.StartServer();
    }
    if (!closed) {
        report_.Discrepancies.push_back("partita " + std::to_string(lot) + ": non si è chiusa");
        return;
    }
    ++report_.Lots;
    if (resumed >= 1) {
        ledger_.RewriteNote(resumed, count);
        ++report_.Resumed;
    } else {
        ledger_.NewNote(count, FileText(rig_.Folder() / "traccia" / "traccia.txt"));
        ++(closing == Closing::ByCountdown ? report_.ByCountdown : report_.ByHand);
    }
    if (closing == Closing::ByCountdown && readerReplugged_) {
        readerReplugged_ = false;
        Recovered(true, "lettore");
    }
}

bool PackhouseDay::StartGrading()
{
    rig_.Mark();
    rig_.Unit()->SetStateLetter('4', sim::SimulatorClock::now());
    return WaitForGrading();
}

// Panel 3 says so: either a new line since the mark, or the last one already did.
bool PackhouseDay::WaitForGrading()
{
    return rig_.WaitFor("PANEL 3 (4)Lav.\n", kSettle) ||
           PollUntil(rig_, [this] { return rig_.LastPanel(3) == kGrading; });
}

bool PackhouseDay::ZeroAccounting()
{
    rig_.Unit()->ClearReceivedLines();
    rig_.Type("menu Lavorazione/Azzeramento Contabile\nyes");
    return PollUntil(rig_, [this] {
        const auto lines = rig_.Unit()->ReceivedLines();
        return std::find(lines.begin(), lines.end(), "V01\r") != lines.end();
    });
}

// The note's totals go back into the unit's counters, to the gram. The operator takes a lot up
// again before its fruit is fed, so the machine stands still meanwhile and the counters hold
// the note's totals and nothing more.
bool PackhouseDay::ResumeNote(int note)
{
    rig_.Unit()->SetStateLetter('2', sim::SimulatorClock::now());
    rig_.Pause(kSettle);
    rig_.Type("menu Lavorazione/Riprende Bolla\nrow " + std::to_string(note));
    const LotCount& expected = ledger_.Final(note);
    const bool resumed = PollUntil(rig_, [&] {
        const auto grams = rig_.Unit()->Grading().Accounting()[0].CalibreGrams;
        return std::equal(expected.Grams.begin(), expected.Grams.end(), grams.begin());
    });
    return resumed && StartGrading();
}

// As the operator sees the dialog close, the day sees the header reach "dati.tmp".
bool PackhouseDay::TypeHeader(int lot)
{
    const std::string number = std::to_string(lot);
    rig_.Type("menu Lavorazione/Dati\nset Numero " + number + "\nset Codice P" + number +
              "\nset Descrizione Produttore " + number + "\nset Note lotto " + number + "\nok");
    return PollUntil(rig_, [&] { return HeaderOnDisk(lot); });
}

bool PackhouseDay::HeaderOnDisk(int lot) const
{
    return FileText(rig_.Folder() / "dati.tmp").find("note=lotto " + std::to_string(lot) + "\r") !=
           std::string::npos;
}

// A few seconds of grading, with what the schedule puts in this lot at a random moment.
void PackhouseDay::GradeWithEvents(int lot, Closing closing)
{
    std::uniform_int_distribution<int> moment(200, 2500);
    rig_.Pause(std::chrono::milliseconds(moment(random_)));
    if (std::find(kills_.begin(), kills_.end(), lot) != kills_.end()) {
        KillAndRestart(lot);
    }
    if (lot % 2 == 0) {
        WrongEchoes();
    }
    if (lot % 7 == 3) {
        LateEchoes();
    }
    if (lot % 9 == 4) {
        ShortReply();
    }
    if (Is(lot, 0.28) || Is(lot, 0.64)) {
        UnitOffAndOn();
    }
    if (Is(lot, 0.4)) {
        ColourUnreachable();
    }
    if (Is(lot, 0.5) && closing != Closing::ByCountdown) {
        ReplugReader();
    }
    if (Is(lot, 0.72)) {
        StopServer();
    }
    rig_.Pause(std::chrono::milliseconds(moment(random_)));
    if (closing == Closing::ByCountdown) {
        // The bin tips while the cups move: its countdown starts at the signal's fall.
        rig_.Unit()->TipBin();
        rig_.Pause(kSettle);
    }
}

// The machine stops, so that what the unit counted is what the lot's note must hold.
LotCount PackhouseDay::StopAndCount(const std::string& remark)
{
    rig_.Unit()->SetStateLetter('2', sim::SimulatorClock::now());
    rig_.Pause(kSettle);
    LotCount count;
    count.Remark = remark;
    const auto grams = rig_.Unit()->Grading().Accounting()[0].CalibreGrams;
    std::copy_n(grams.begin(), count.Grams.size(), count.Grams.begin());
    return count;
}

bool PackhouseDay::CloseLot(Closing closing, int resumed)
{
    const std::filesystem::path notes = rig_.Folder() / "bolle.dat";
    const std::string before = FileText(notes);
    const int countBefore = NoteArchive(rig_.Folder()).ListNotes().Count;
    if (closing == Closing::ByCountdown) {
        rig_.Unit()->SetTraceCountPerPoll(kRunOutTraceCount);
    } else {
        rig_.Type("menu Lavorazione/Totali\nmenu Lavorazione/Fine Partita");
    }
    const bool closed = PollUntil(rig_, [&] {
        return resumed >= 1 ? FileText(notes) != before
                            : NoteArchive(rig_.Folder()).ListNotes().Count > countBefore;
    });
    rig_.Unit()->SetTraceCountPerPoll(std::nullopt);
    rig_.Pause(kSettle);
    return closed;
}

void PackhouseDay::ChangeProgram(int lot)
{
    ChooseProgram(1 + (lot / 6) % 3);
    rig_.Pause(kSettle);
    ++report_.ProgramChanges;
    const bool grading = WaitForGrading();
    if (!grading) {
        report_.Discrepancies.push_back("partita " + std::to_string(lot) +
                                        ": dopo il cambio programma la centralina non lavora");
    }
}

// The same program for grading and for the accounting counters the note is made of.
void PackhouseDay::ChooseProgram(int program)
{
    const std::string row = "\nrow " + std::to_string(program);
    rig_.Type("menu Lavorazione/Programma Lavoro" + row);
    rig_.Pause(kSettle);
    rig_.Type("menu Lavorazione/Programma Contabile" + row);
}

void PackhouseDay::Print()
{
    rig_.Mark();
    rig_.Type("menu Bolle/Stampa\nrow 1");
    if (rig_.WaitFor("PANEL 2 Stampa Bolla 100 %\n", kPatience)) {
        ++report_.Printouts;
    } else {
        report_.Discrepancies.push_back("stampa della bolla 1 non finita");
    }
}

void PackhouseDay::RemoteSession()
{
    Technician technician(rig_.RemotePort());
    if (technician.Exchange(kTechnicianLogin, "accesso da remoto autorizzato\r\n") &&
        technician.Exchange("status", "OK\r\n")) {
        ++report_.RemoteSessions;
    } else {
        report_.Discrepancies.push_back("sessione del tecnico remoto non riuscita");
    }
}

// ---- Faults ---------------------------------------------------------------------------------

void PackhouseDay::Recovered(bool recovered, const std::string& what)
{
    if (recovered) {
        ++report_.Recoveries;
    } else {
        report_.Discrepancies.push_back("nessun ripristino dopo: " + what);
    }
}

// A burst of lines whose echo comes back altered in its second character.
void PackhouseDay::WrongEchoes()
{
    rig_.Unit()->SetFaults({.WrongEchoPosition = 2});
    rig_.Pause(250ms);
    rig_.Unit()->SetFaults({});
    ++report_.Faults["eco errata"];
    Recovered(WaitForGrading(), "eco errata");
}

void PackhouseDay::LateEchoes()
{
    rig_.Unit()->SetFaults({.EchoDelay = 150ms});
    rig_.Pause(3s);
    rig_.Unit()->SetFaults({});
    ++report_.Faults["eco in ritardo"];
    Recovered(WaitForGrading(), "eco in ritardo");
}

void PackhouseDay::ShortReply()
{
    rig_.Unit()->SetFaults({.ReplyLength = sim::ReplyLengthFault::OneShort});
    rig_.Pause(400ms);
    rig_.Unit()->SetFaults({});
    ++report_.Faults["risposta corta"];
    Recovered(WaitForGrading(), "risposta corta");
}

void PackhouseDay::UnitOffAndOn()
{
    rig_.Mark();
    rig_.Unit()->SetFaults({.Silent = true});
    ++report_.Faults["centralina spenta e riaccesa"];
    const bool noticed = rig_.WaitFor("PANEL 3 off\n", kSilencePatience);
    {
        auto unit = rig_.Unit();
        unit->SetFaults({});
        unit->SwitchOn(sim::SimulatorClock::now());
    }
    rig_.Mark();
    Recovered(noticed && WaitForGrading(), "centralina spenta e riaccesa");
}

void PackhouseDay::ColourUnreachable()
{
    rig_.Mark();
    rig_.Colour().SetFaults({.Refuse = true});
    ++report_.Faults["unità colore irraggiungibile"];
    // The system still answers on its halt session, so the workstation sees it on but without
    // its colour software.
    const bool noticed = rig_.WaitFor("PANEL 4 (C) NOSOFT\n", kPatience);
    rig_.Pause(3s);
    rig_.Colour().SetFaults({});
    Recovered(noticed && PollUntil(
                             rig_,
                             [this] {
                                 const std::string colour = rig_.LastPanel(4);
                                 return colour != "(C) NOSOFT" && colour != "(C) OFF";
                             },
                             kColourPatience),
              "unità colore irraggiungibile");
}

// Its recovery is counted when the next lot closed by a bin's countdown carries that bin's
// code, which came through the new terminal.
void PackhouseDay::ReplugReader()
{
    rig_.ReplugReader();
    readerReplugged_ = true;
    ++report_.Faults["lettore scollegato e ricollegato"];
}

// The packhouse server goes down in the middle of a lot and comes back once that lot closed, so
// the lot's rows wait in the outbox; the reconciliation at the end finds whether they arrived.
void PackhouseDay::StopServer()
{
    rig_.StopServer();
    serverStopped_ = true;
    ++report_.Faults["server centrale riavviato"];
}

// The restarted workstation must carry on with the header typed for this lot.
void PackhouseDay::KillAndRestart(int lot)
{
    rig_.KillWorkstation();
    ++report_.Kills;
    if (!HeaderOnDisk(lot)) {
        report_.Discrepancies.push_back("partita " + std::to_string(lot) +
                                        ": dopo SIGKILL \"dati.tmp\" non ha l'intestazione "
                                        "scritta con \"&Dati\"");
    }
    rig_.StartWorkstation();
    Recovered(WaitForGrading(), "SIGKILL");
}

}  // namespace ortavel::day
