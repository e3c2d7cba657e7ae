// The unit's operating system as a telnet session sees it, with no socket of its own: the
// option negotiation (it asks for the terminal type and offers to echo), the login with user
// "root" and password "48213", a shell prompt, and "halt", after which the session closes, or,
// for a unit that restarts, a new login prompt comes a little later.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "colour_unit/colour_unit_options.h"

namespace ortavel::sim {

namespace telnet {
inline constexpr std::uint8_t kIac = 255;
inline constexpr std::uint8_t kDont = 254;
inline constexpr std::uint8_t kDo = 253;
inline constexpr std::uint8_t kWont = 252;
inline constexpr std::uint8_t kWill = 251;
inline constexpr std::uint8_t kSb = 250;
inline constexpr std::uint8_t kSe = 240;
inline constexpr std::uint8_t kEcho = 1;
inline constexpr std::uint8_t kTerminalType = 24;
inline constexpr std::uint8_t kIs = 0;
inline constexpr std::uint8_t kSend = 1;
}  // namespace telnet

inline constexpr std::string_view kLoginPrompt = "linux login: ";
inline constexpr std::string_view kPasswordPrompt = "Password: ";
inline constexpr std::string_view kShellPrompt = "linux:~ # ";
inline constexpr std::string_view kHaltedText = "System halted.\r\n";
inline constexpr std::string_view kUser = "root";
inline constexpr std::string_view kPassword = "48213";

// What the sessions so far have seen.
struct HaltRecord {
    int Sessions = 0;
    // As the client reported it in the last session; empty when it did not.
    std::string TerminalType;
    // Each line the client typed, the password included, in order.
    std::vector<std::string> TypedLines;
    int Halts = 0;
};

class HaltSession {
public:
    explicit HaltSession(const ColourUnitOptions& options);

    // A new connection: what the unit sends first.
    std::string Open();
    void Receive(std::string_view bytes, ColourTime now);
    std::string TakeOutput(ColourTime now);
    // When the restarted unit's login prompt is due, if it is.
    std::optional<ColourTime> NextWakeUp() const;
    // True once the session should be closed by the unit.
    bool Ended() const { return stage_ == Stage::Ended; }

    const HaltRecord& Record() const { return record_; }

private:
    enum class Stage { Negotiating, Login, Password, Shell, Restarting, Ended };
    enum class Parse { Text, Command, Option, Sub, SubCommand };

    void TakeByte(std::uint8_t byte, ColourTime now);
    void TakeOption(std::uint8_t command, std::uint8_t option);
    void TakeSubnegotiation();
    void TakeText(char character, ColourTime now);
    void TakeLine(const std::string& line, ColourTime now);
    void NegotiationDone();

    bool restartAfterHalt_;
    std::chrono::milliseconds restartDelay_;
    HaltRecord record_;
    Stage stage_ = Stage::Negotiating;
    Parse parse_ = Parse::Text;
    std::uint8_t command_ = 0;
    std::string subnegotiation_;
    std::string line_;
    bool lastWasCarriageReturn_ = false;
    bool echoing_ = false;
    std::string user_;
    std::optional<ColourTime> restartAt_;
    std::string output_;
};

}  // namespace ortavel::sim
