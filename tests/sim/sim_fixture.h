// A simulated unit driven byte by byte on a clock the test moves by hand, with the lines a
// workstation sends to bring it into service.
#pragma once

#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "control_unit/control_unit_model.h"

namespace ortavel::sim::testing {

using namespace std::chrono_literals;

// Two lines, eight exits, ten cups, factors 1234 and 2345 on lines 1 and 2; 108 characters.
inline const std::string kInstallationString =
    "208010"
    "00" +
    std::string(16, '0') +
    "1234"
    "2345"
    "0000"
    "0000"
    "0"
    "01" +
    std::string(60, '0') +
    "L"
    "50"
    "N"
    "N";

// The work or accounting lines of program number (2 digits): base class boundaries 50, 70,
// ... 290 grams, the colour classes empty.
inline std::vector<std::string> LimitLines(char letter, std::string_view number)
{
    std::vector<std::string> lines;
    lines.push_back(std::string(1, letter) + std::string(number) + "0" +
                    "050070090110130150170190210230250270290\r");
    for (char classDigit = '1'; classDigit <= '3'; ++classDigit) {
        lines.push_back(std::string(1, letter) + std::string(number) + classDigit +
                        std::string(39, '0') + "\r");
    }
    return lines;
}

// Calibre n goes to exit n for the base class (slot "a"); every other slot is "00".
inline std::vector<std::string> ExitLines()
{
    std::vector<std::string> lines;
    for (int calibre = 1; calibre <= 12; ++calibre) {
        const std::string two = (calibre < 10 ? "0" : "") + std::to_string(calibre);
        lines.push_back("G" + two + two + std::string(30, '0') + "\r");
    }
    return lines;
}

class UnitFixture : public ::testing::Test {
protected:
    UnitFixture() { options_.StandbyBeforeGrading = 1s; }

    ControlUnitModel& Unit()
    {
        if (!unit_) {
            unit_ = std::make_unique<ControlUnitModel>(options_, now_);
        }
        return *unit_;
    }

    // The bytes at the present time, and whatever the unit sends up to then.
    std::string Send(std::string_view bytes)
    {
        for (const char byte : bytes) {
            Unit().Receive(byte, now_);
        }
        return Unit().TakeOutput(now_);
    }

    // What came back after each byte, byte by byte.
    std::vector<std::string> SendEach(std::string_view bytes)
    {
        std::vector<std::string> answers;
        for (const char byte : bytes) {
            answers.push_back(Send(std::string_view(&byte, 1)));
        }
        return answers;
    }

    std::string Wait(std::chrono::nanoseconds time)
    {
        now_ += time;
        return Unit().TakeOutput(now_);
    }

    void SendAll(const std::vector<std::string>& lines)
    {
        for (const std::string& line : lines) {
            Send(line);
        }
    }

    // The initialisation block: the installation string, then the four magnet strings.
    void Initialise()
    {
        Send("C" + kInstallationString + "\r");
        for (char line = '1'; line <= '4'; ++line) {
            Send(std::string("[@") + line + std::string(48, '!') + "\r");
        }
    }

    void LoadPrograms()
    {
        SendAll(LimitLines('E', "05"));
        SendAll(LimitLines('F', "07"));
        SendAll(ExitLines());
    }

    // Initialised, both programs held, grading at 10 cups a second.
    void StartGrading()
    {
        Initialise();
        LoadPrograms();
        Send("B255255000\r");
        Wait(options_.StandbyBeforeGrading);
    }

    SimulatorOptions options_;
    SimulatorTime now_ = SimulatorTime{} + 1h;
    std::unique_ptr<ControlUnitModel> unit_;
};

}  // namespace ortavel::sim::testing
