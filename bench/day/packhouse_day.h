// One simulated working day driven through the workstation's console: lots opened with their
// header, graded and closed by hand or by a bin's countdown, archived notes resumed, programs
// changed, printouts, a remote technician, and the faults and kills of a bad day, each followed
// by the workstation's recovery. What the unit counted goes into the ledger as each lot closes.
#pragma once

#include <chrono>
#include <cstdint>
#include <map>
#include <random>
#include <string>
#include <vector>

#include "day_ledger.h"
#include "day_rig.h"

namespace ortavel::day {

struct DayReport {
    int Lots = 0;
    int ByHand = 0;
    int ByCountdown = 0;
    int Resumed = 0;
    int ProgramChanges = 0;
    int Printouts = 0;
    int RemoteSessions = 0;
    std::map<std::string, int> Faults;  // by kind
    int Kills = 0;
    int Recoveries = 0;
    // Lots that did not close and faults the workstation did not recover from; the ledger's
    // reconciliation adds its own.
    std::vector<std::string> Discrepancies;
};

class PackhouseDay {
public:
    // The workstation is running and grading when the day starts, and still is when it ends.
    // A day without kills keeps every other fault.
    PackhouseDay(DayRig& rig, DayLedger& ledger, int lots, std::uint32_t seed, bool withKills);
    DayReport Run();

private:
    enum class Closing { ByHand, ByCountdown, Resumed };

    void RunLot(int lot);
    Closing ClosingOf(int lot) const;
    bool StartGrading();
    bool WaitForGrading();
    bool ZeroAccounting();
    bool ResumeNote(int note);
    bool TypeHeader(int lot);
    bool HeaderOnDisk(int lot) const;
    void GradeWithEvents(int lot, Closing closing);
    LotCount StopAndCount(const std::string& remark);
    bool CloseLot(Closing closing, int resumed);
    void ChangeProgram(int lot);
    void ChooseProgram(int program);
    void Print();
    void RemoteSession();

    void WrongEchoes();
    void LateEchoes();
    void ShortReply();
    void UnitOffAndOn();
    void ColourUnreachable();
    void ReplugReader();
    void StopServer();
    void KillAndRestart(int lot);
    void Recovered(bool recovered, const std::string& what);

    bool Is(int lot, double fraction) const;

    DayRig& rig_;
    DayLedger& ledger_;
    int lots_;
    std::mt19937 random_;
    std::vector<int> kills_;
    bool readerReplugged_ = false;
    bool serverStopped_ = false;
    DayReport report_;
};

}  // namespace ortavel::day
