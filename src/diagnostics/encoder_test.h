// "Test Encoder" (TTestEncoder): the turn counter, the value and the last five errors the unit
// reports while the encoder test runs.
#pragma once

#include <array>

#include "link/test_frames.h"
#include "operator/ui_port.h"

namespace ortavel {

constexpr int kEncoderErrors = 5;

class EncoderTestModel : public LiveView {
public:
    std::string NGiro;
    std::string Valore;
    std::array<std::string, kEncoderErrors> Errore;  // Errore1 the last error

    std::string Caption() const override { return "Test Encoder"; }
    bool Type(std::string_view, std::string_view) override { return false; }
    PressOutcome Press(std::string_view) override { return PressOutcome::NoSuchButton; }
    std::vector<ViewField> Fields() const override;

    void Clear() { *this = EncoderTestModel(); }
    void Present(const rcTestEncoder& values);
};

}  // namespace ortavel
