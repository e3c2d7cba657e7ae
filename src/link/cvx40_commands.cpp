// The control unit's command set: for each command the line sent, how it is sent, the reply
// awaited and how it is decoded, and what a failure tells the operator.
#include <algorithm>

#include "base/formats.h"
#include "link/cvx40.h"
#include "link/cvx40_messages.h"

namespace ortavel {

using namespace link_messages;

namespace {

constexpr char kEscape = 27;
constexpr int kLargestTareDelay = 255;
constexpr std::string_view kResetCode = "QRM47#";

}  // namespace

cVX40::Exchange cVX40::Request(std::string_view line, long long count, std::string_view mustContain,
                               std::string& reply)
{
    if (!Transact(line, TransactMode::CharacterEcho)) {
        return Exchange::NotSent;
    }
    Pause(kEchoToReplyPause);
    return AwaitReply(count, mustContain, reply) ? Exchange::Replied : Exchange::NoReply;
}

// "Q", "R" and "B" go out in one write, echo unchecked; the echo then comes back at the head
// of the reply, which is why the reply must contain the command's own text.
cVX40::Exchange cVX40::RequestWhole(std::string_view line, long long count,
                                    std::string_view mustContain, std::string& reply)
{
    if (!port_->Write(line)) {
        return Exchange::NotSent;
    }
    return AwaitReply(count, mustContain, reply) ? Exchange::Replied : Exchange::NoReply;
}

bool cVX40::Completed(Exchange outcome, const FailureNotice& notSent, const FailureNotice& noReply)
{
    switch (outcome) {
        case Exchange::NotSent:
            Report(notSent);
            return false;
        case Exchange::NoReply:
            Report(noReply);
            return false;
        case Exchange::Replied:
            break;
    }
    return true;
}

bool cVX40::RequestWholeReported(std::string_view line, long long count,
                                 std::string_view mustContain, std::string_view writeSubject,
                                 std::string_view replySubject, std::string& reply)
{
    const Exchange outcome = RequestWhole(line, count, mustContain, reply);
    return Completed(outcome, Logged(NotCompleted(writeSubject)),
                     Logged(NoCorrectReply(replySubject)));
}

// A status line the unit did not take may have landed in a running test: ESC ends it. Status
// failures are silent, since a unit switched off fails every poll.
bool cVX40::RequestStatusLine(std::string_view line, std::size_t length, bool extended)
{
    std::string reply;
    const Exchange outcome = Request(line, kStatusTimeout, {}, reply);
    if (outcome == Exchange::NotSent) {
        StopTest();
    }
    if (outcome != Exchange::Replied || reply.size() != length) {
        return false;
    }
    DecodeStatus(reply, status_, extended);
    return true;
}

bool cVX40::RequestStatus()
{
    return RequestStatusLine("A\r", kStatusReplyLength, false);
}

bool cVX40::RequestStatusExtended()
{
    return RequestStatusLine("A1\r", kExtendedStatusReplyLength, true);
}

bool cVX40::RequestVersion()
{
    std::string reply;
    const Exchange outcome = Request(">0\r", kIdentificationTimeout, {}, reply);
    if (!Completed(outcome, Silently(), Logged(NoCorrectReply("di versione")))) {
        return false;
    }
    versionReply_ = reply;
    return true;
}

bool cVX40::RequestBoardType()
{
    std::string reply;
    const Exchange outcome = Request(">1\r", kIdentificationTimeout, {}, reply);
    if (!Completed(outcome, Silently(), BeepOnly())) {
        return false;
    }
    boardReply_ = reply;
    return true;
}

bool cVX40::RequestRotation()
{
    std::string reply;
    const Exchange outcome = Request("-2\r", kIdentificationTimeout, {}, reply);
    if (!Completed(outcome, Logged(NotTransmitted("di controllo rotazione")),
                   Logged(NoCorrectReply("di rotazione")))) {
        return false;
    }
    rotationFlag_ = RotationFlagFrom(reply);
    return true;
}

// The unit answers "-0" and "-1" with what follows the command's own two characters, so the
// direction is read from the command and reply together: a bare carriage return confirms the
// direction that was sent.
bool cVX40::SetRotation(int direction)
{
    const std::string command = direction == 0 ? "-0" : "-1";
    std::string reply;
    const Exchange outcome = Request(command + "\r", kIdentificationTimeout, {}, reply);
    if (!Completed(outcome, Logged(NotTransmitted("di Set rotazione")),
                   Logged(NoCorrectReply("di Set rotazione")))) {
        return false;
    }
    rotationFlag_ = RotationFlagFrom(command + reply);
    return true;
}

bool cVX40::SendWithLineEcho(std::string_view line, std::string_view notSentText)
{
    if (Transact(line, TransactMode::LineEcho)) {
        return true;
    }
    ReportFailure(notSentText);
    return false;
}

// The field holds three digits; a delay outside 0..255 is sent as "000", negative ones too.
bool cVX40::SetTareDelay(int delay)
{
    const int sent = delay >= 0 && delay <= kLargestTareDelay ? delay : 0;
    return SendWithLineEcho("-3" + ZeroFilledNumber(sent, 3) + "\r",
                            NotTransmitted("di Set Delay Tara"));
}

bool cVX40::SetMagnetType(bool threeStep)
{
    return SendWithLineEcho(threeStep ? "-41\r" : "-40\r", NotTransmitted("di Set Tipo Magneti"));
}

bool cVX40::SendInstallationSettings(std::string_view controlUnitConfigString)
{
    return SendCommandRetrying('C', controlUnitConfigString);
}

bool cVX40::SendMagnetString(std::string_view magnetString)
{
    return SendCommandOnce('[', magnetString);
}

bool cVX40::SendResetCode()
{
    return SendCommandRetrying('Z', kResetCode);
}

bool cVX40::SendSpeeds(std::string_view nineDigits)
{
    const std::string command = "B" + std::string(nineDigits);
    std::string reply;
    return RequestWholeReported(command + "\r", kSpeedsTimeout, command, nineDigits, nineDigits,
                                reply);
}

bool cVX40::RequestTotals(int classDigit)
{
    std::string reply;
    const Exchange outcome =
        Request("V" + std::to_string(classDigit) + "2\r", kTotalsTimeout, {}, reply);
    if (!Completed(outcome, Logged(NotTransmitted("V")), Logged(NoCorrectReply("V")))) {
        return false;
    }
    DecodeTotals(reply, totals_);
    return true;
}

bool cVX40::ResetAccountingCounters()
{
    return SendCommandRetrying('V', "01");
}

bool cVX40::ResetWorkCounters()
{
    return SendCommandRetrying('V', "010");
}

bool cVX40::SendNoteLine(std::string_view noteLine)
{
    if (Transact("V" + std::string(noteLine) + "\r", TransactMode::CharacterEcho)) {
        return true;
    }
    ReportFailure(NotTransmitted("V"));
    return false;
}

bool cVX40::SendAccountingProgramLine(std::string_view programLine)
{
    return SendCommandRetrying('E', programLine);
}

bool cVX40::SendWorkProgramLine(std::string_view programLine)
{
    return SendCommandRetrying('F', programLine);
}

bool cVX40::SendExitProgramLine(std::string_view programLine)
{
    return SendCommandRetrying('G', programLine);
}

bool cVX40::SendCalibration(std::string_view calibrationData)
{
    return SendWithLineEcho("(" + std::string(calibrationData) + "\r", NotTransmitted("("));
}

bool cVX40::RequestCellValues(std::string_view command)
{
    std::string reply;
    if (!RequestWholeReported(std::string(command) + "\r", kCellTestTimeout, command, command,
                              command, reply)) {
        return false;
    }
    DecodeCellTest(reply, cellTest_);
    return true;
}

bool cVX40::RequestCellTest()
{
    return RequestCellValues("Q");
}

bool cVX40::RequestLineTares()
{
    return RequestCellValues("R");
}

// The timeout grows with the cups asked for; the unit counts it in 16 bits, so it stops at
// the largest value that fits.
bool cVX40::RequestCupTare(int first, int count)
{
    const std::string argument = ZeroFilledNumber(first, 3) + ZeroFilledNumber(count, 3);
    const long long timeout = std::clamp(kCupTareTimeoutPerCup * count, 0LL, kLongestTimeout);
    std::string reply;
    if (!RequestWholeReported("R" + argument + "\r", timeout, "R", "tara tazza", "R", reply)) {
        return false;
    }
    DecodeCupTare(reply, first, count, cupTare_);
    return true;
}

bool cVX40::StopMagnetTest()
{
    return SendCommandRetrying('U', "000");
}

bool cVX40::StartMagnetTest(MagnetTest test, int exit)
{
    return SendCommandRetrying('U', static_cast<char>(test) + ZeroFilledNumber(exit, 2));
}

bool cVX40::SendCalibreCheck(std::string_view argument)
{
    return SendCommandRetrying('I', BlanksToZeros(std::string(argument)));
}

bool cVX40::StopTest()
{
    return Transact(std::string_view(&kEscape, 1), TransactMode::CharacterEcho);
}

std::string cVX40::FirmwareVersion() const
{
    if (!versionReply_.empty() && versionReply_.back() == '\r') {
        return versionReply_.substr(0, versionReply_.size() - 1);
    }
    return versionReply_;
}

}  // namespace ortavel
