/*
 * Parses the telnet client's bytes one at a time with two state machines: Parse follows the
 * command layer (IAC sequences, option requests, subnegotiation) and hands plain text on, while
 * Stage follows the login, the shell and the halt. Everything the unit says is appended to output_
 * and handed over by TakeOutput, which also produces the restarted unit's login prompt once its
 * due time, reported by NextWakeUp, has passed. Open resets the per-connection state for each new
 * client but keeps the record's counters and typed lines.
 */
#include "colour_unit/halt_session.h"

#include <utility>

namespace ortavel::sim {
namespace {

// Three bytes: IAC, the command and the option.
std::string Command(std::uint8_t command, std::uint8_t option)
{
    return std::string{static_cast<char>(telnet::kIac), static_cast<char>(command),
                       static_cast<char>(option)};
}

}  // namespace

HaltSession::HaltSession(const ColourUnitOptions& options)
    : restartAfterHalt_(options.RestartAfterHalt), restartDelay_(options.RestartDelay)
{
}

// The terminal type is cleared so that it reflects only the current session; session and halt
// counts and typed lines accumulate. Output left from a previous session is dropped.
std::string HaltSession::Open()
{
    ++record_.Sessions;
    record_.TerminalType.clear();
    stage_ = Stage::Negotiating;
    parse_ = Parse::Text;
    line_.clear();
    lastWasCarriageReturn_ = false;
    echoing_ = false;
    restartAt_.reset();
    output_.clear();
    return Command(telnet::kDo, telnet::kTerminalType) + Command(telnet::kWill, telnet::kEcho);
}

void HaltSession::Receive(std::string_view bytes, ColourTime now)
{
    for (const char byte : bytes) {
        TakeByte(static_cast<std::uint8_t>(byte), now);
    }
}

// The restart prompt appears only if this is called at or after the due time, so the caller must
// keep calling it once NextWakeUp's time has come.
std::string HaltSession::TakeOutput(ColourTime now)
{
    if (stage_ == Stage::Restarting && restartAt_ && now >= *restartAt_) {
        output_ += kLoginPrompt;
        stage_ = Stage::Login;
        restartAt_.reset();
    }
    return std::exchange(output_, {});
}

std::optional<ColourTime> HaltSession::NextWakeUp() const
{
    return restartAt_;
}

// IAC IAC in text is a literal 255 byte; any command other than WILL to DONT or SB is dropped.
// Inside a subnegotiation IAC IAC is a literal 255, IAC SE ends it, and IAC followed by anything
// else abandons it without acting.
void HaltSession::TakeByte(std::uint8_t byte, ColourTime now)
{
    switch (parse_) {
        case Parse::Text:
            if (byte == telnet::kIac) {
                parse_ = Parse::Command;
            } else {
                TakeText(static_cast<char>(byte), now);
            }
            return;
        case Parse::Command:
            parse_ = Parse::Text;
            // 251 to 254 covers WILL, WONT, DO and DONT.
            if (byte >= telnet::kWill && byte <= telnet::kDont) {
                command_ = byte;
                parse_ = Parse::Option;
            } else if (byte == telnet::kSb) {
                subnegotiation_.clear();
                parse_ = Parse::Sub;
            } else if (byte == telnet::kIac) {
                TakeText(static_cast<char>(byte), now);
            }
            return;
        case Parse::Option:
            TakeOption(command_, byte);
            parse_ = Parse::Text;
            return;
        case Parse::Sub:
            if (byte == telnet::kIac) {
                parse_ = Parse::SubCommand;
            } else {
                subnegotiation_.push_back(static_cast<char>(byte));
            }
            return;
        case Parse::SubCommand:
            if (byte == telnet::kSe) {
                TakeSubnegotiation();
                parse_ = Parse::Text;
            } else if (byte == telnet::kIac) {
                subnegotiation_.push_back(static_cast<char>(byte));
                parse_ = Parse::Sub;
            } else {
                parse_ = Parse::Text;
            }
            return;
    }
}

// WILL TERMINAL-TYPE is answered with SB TERMINAL-TYPE SEND IAC SE; WONT TERMINAL-TYPE ends the
// negotiation so the prompt still comes. WONT or DONT for any other option gets no answer.
void HaltSession::TakeOption(std::uint8_t command, std::uint8_t option)
{
    if (option == telnet::kTerminalType) {
        if (command == telnet::kWill) {
            output_ += Command(telnet::kSb, telnet::kTerminalType);
            output_ += {static_cast<char>(telnet::kSend), static_cast<char>(telnet::kIac),
                        static_cast<char>(telnet::kSe)};
        } else if (command == telnet::kWont) {
            NegotiationDone();
        }
        return;
    }
    if (option == telnet::kEcho && (command == telnet::kDo || command == telnet::kDont)) {
        echoing_ = command == telnet::kDo;
        return;
    }
    // Anything else the client asks for or offers is refused.
    if (command == telnet::kDo) {
        output_ += Command(telnet::kWont, option);
    } else if (command == telnet::kWill) {
        output_ += Command(telnet::kDont, option);
    }
}

// Payload is the option, IS, then the name: 24, 0, "xterm" gives "xterm". Shorter or different
// payloads are ignored and the negotiation stays open.
void HaltSession::TakeSubnegotiation()
{
    if (subnegotiation_.size() >= 2 &&
        static_cast<std::uint8_t>(subnegotiation_[0]) == telnet::kTerminalType &&
        static_cast<std::uint8_t>(subnegotiation_[1]) == telnet::kIs) {
        record_.TerminalType = subnegotiation_.substr(2);
        NegotiationDone();
    }
}

// The prompt waits for the terminal type, as a real login does, so a client that never
// answers the negotiation never sees it.
void HaltSession::NegotiationDone()
{
    if (stage_ == Stage::Negotiating) {
        stage_ = Stage::Login;
        output_ += kLoginPrompt;
    }
}

// Lines end with CR LF, CR NUL or a lone LF; what is typed is echoed when the client let the
// unit echo, except the password.
void HaltSession::TakeText(char character, ColourTime now)
{
    // The flag is cleared on every byte, so only the byte straight after a CR can be swallowed:
    // "root\r\n" ends the line at CR and drops the LF.
    const bool afterCarriageReturn = std::exchange(lastWasCarriageReturn_, false);
    if (afterCarriageReturn && (character == '\n' || character == '\0')) {
        return;
    }
    const bool typing =
        stage_ == Stage::Login || stage_ == Stage::Password || stage_ == Stage::Shell;
    if (character == '\r' || character == '\n') {
        lastWasCarriageReturn_ = character == '\r';
        if (echoing_ && typing) {
            output_ += "\r\n";
        }
        TakeLine(std::exchange(line_, {}), now);
        return;
    }
    line_.push_back(character);
    if (echoing_ && typing && stage_ != Stage::Password) {
        output_.push_back(character);
    }
}

// Lines during negotiation, restart or after the end are dropped and not recorded. Any line at the
// login prompt, an empty one included, becomes the user name; a wrong user or password goes back
// to the login prompt.
void HaltSession::TakeLine(const std::string& line, ColourTime now)
{
    switch (stage_) {
        case Stage::Login:
            record_.TypedLines.push_back(line);
            user_ = line;
            output_ += kPasswordPrompt;
            stage_ = Stage::Password;
            return;
        case Stage::Password:
            record_.TypedLines.push_back(line);
            if (user_ == kUser && line == kPassword) {
                output_ += kShellPrompt;
                stage_ = Stage::Shell;
            } else {
                output_ += "Login incorrect\r\n";
                output_ += kLoginPrompt;
                stage_ = Stage::Login;
            }
            return;
        case Stage::Shell:
            record_.TypedLines.push_back(line);
            if (line == "halt") {
                ++record_.Halts;
                output_ += kHaltedText;
                if (restartAfterHalt_) {
                    stage_ = Stage::Restarting;
                    restartAt_ = now + restartDelay_;
                } else {
                    stage_ = Stage::Ended;
                }
            } else if (!line.empty()) {
                output_ += "-bash: " + line + ": command not found\r\n";
                output_ += kShellPrompt;
            } else {
                output_ += kShellPrompt;
            }
            return;
        case Stage::Negotiating:
        case Stage::Restarting:
        case Stage::Ended:
            return;
    }
}

}  // namespace ortavel::sim
