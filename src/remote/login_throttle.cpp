/*
 * Tracks refused and throttled remote logins per address, keyed by the peer text up to its last
 * colon. The first refusal from an address is logged at once and later ones only counted; Report
 * writes each period's count, and Tick runs Report for every address and forgets those that are
 * not reporting, not waiting and not seen for kLoginMemory. MakeWait sets a wait that doubles on
 * each call up to kLongestLoginWait, and LoggedIn puts it back to kFirstLoginWait.
 */
#include "remote/login_throttle.h"

#include <algorithm>

#include "link/event_log.h"

namespace ortavel {

std::string_view PeerAddress(std::string_view peer)
{
    // Drops the port after the last colon: "host:4321" gives "host"; with no colon, rfind gives
    // npos and the whole text is kept.
    return peer.substr(0, peer.rfind(':'));
}

bool LoginThrottle::Waiting(std::string_view address) const
{
    const auto found = addresses_.find(address);
    return found != addresses_.end() && clock_.Now() < found->second.WaitsUntil;
}

void LoginThrottle::Refused(std::string_view peer)
{
    // try_emplace leaves an existing entry untouched, so counts, waits and the reporting state
    // survive repeated refusals.
    const auto [found, added] = addresses_.try_emplace(std::string(PeerAddress(peer)));
    Address& address = found->second;
    address.LastSeen = clock_.Now();
    if (!address.Reporting) {
        log_.WriteLog("accesso remoto da " + std::string(peer) + ": non autorizzato\r\n");
        events_.Record(EventKind::Remote, EventSeverity::Warning,
                       "Accesso remoto da " + std::string(peer) + ": non autorizzato");
        address.Reporting = true;
        address.ReportedAt = clock_.Now();
        return;
    }
    // Later refusals are only counted; Report logs them together once the period is over.
    ++address.Unreported;
    Report(found->first, address);
}

void LoginThrottle::MakeWait(std::string_view address)
{
    const auto [found, added] = addresses_.try_emplace(std::string(address));
    Address& waiting = found->second;
    // The wait applied is the current NextWait and the next one doubles up to the cap: from a
    // NextWait of 2 s, successive calls wait 2, 4 and 8 s.
    waiting.WaitsUntil = clock_.Now() + waiting.NextWait;
    waiting.NextWait = std::min(waiting.NextWait * 2, kLongestLoginWait);
    waiting.LastSeen = clock_.Now();
}

void LoginThrottle::LoggedIn(std::string_view address)
{
    const auto found = addresses_.find(address);
    if (found != addresses_.end()) {
        // The entry itself stays, so only Tick forgets the address, once it is quiet.
        found->second.WaitsUntil = {};
        found->second.NextWait = kFirstLoginWait;
    }
}

void LoginThrottle::Tick()
{
    const auto now = clock_.Now();
    for (auto address = addresses_.begin(); address != addresses_.end();) {
        Report(address->first, address->second);
        // Report runs first, so a period that ended without refusals clears Reporting and the
        // address can be dropped in this same pass.
        const bool quiet = !address->second.Reporting &&
                           now >= address->second.WaitsUntil &&
                           now - address->second.LastSeen >= kLoginMemory;
        address = quiet ? addresses_.erase(address) : std::next(address);
    }
}

// At the end of a period its count is logged and the next period begins; a period without
// refusals after the first ends the reports, and the next refusal is logged as a first again.
void LoginThrottle::Report(const std::string& name, Address& address)
{
    // Nothing happens until a full kRefusalReportPeriod has passed since the last report.
    if (!address.Reporting || clock_.Now() - address.ReportedAt < kRefusalReportPeriod) {
        return;
    }
    if (address.Unreported == 0) {
        address.Reporting = false;
        return;
    }
    const std::string refused =
        std::to_string(address.Unreported) + " accessi remoti rifiutati da " + name;
    log_.WriteLog(refused + "\r\n");
    events_.Record(EventKind::Remote, EventSeverity::Warning, refused);
    address.Unreported = 0;
    address.ReportedAt = clock_.Now();
}

}  // namespace ortavel
