/*
 * Builds the five test threads by wiring each marker to its decoder and store, and creates them by
 * kind. Queued threads append each decoded record under their lock. The stored-net and encoder
 * threads overwrite their latest values under a mutex that GetLine and GetValues also take, so a
 * reader sees either the old or the new values, never a mix.
 */
#include "link/test_thread_classes.h"

namespace ortavel {

// The mutable lambda owns its TraceEchoSkip by value, so the skip state lives as long as this
// thread's reader.
tTracciaGrafica::tTracciaGrafica(SerialLine& port)
    : QueuedTestThread(
          port, kTraceMarker, DecodeTraceFrame,
          [skip = TraceEchoSkip()](std::string_view chunk) mutable { return skip.Apply(chunk); })
{
}

tControlloTazzeVuote::tControlloTazzeVuote(SerialLine& port)
    : QueuedTestThread(port, kEmptyCupsMarker, DecodeEmptyCupsFrame)
{
}

tCalibrazioneLinee::tCalibrazioneLinee(SerialLine& port)
    : QueuedTestThread(port, kLineCalibrationMarker, DecodeLineCalibrationFrame)
{
}

tTestMemorizzato::tTestMemorizzato(SerialLine& port)
    : reader_(port, kStoredNetMarker,
              [this](const TestFrame& frame) { Store(DecodeStoredNetFrame(frame)); })
{
}

void tTestMemorizzato::Store(const StoredNetReading& reading)
{
    const std::lock_guard lock(mutex_);
    // Line is 1 to 4 after decoding, so the slot index stays in range.
    lines_[static_cast<std::size_t>(reading.Line - 1)] = reading.Values;
}

rcTestMemorizzato tTestMemorizzato::GetLine(int line) const
{
    const int slot = line >= 1 && line <= kStoredNetLines ? line : 1;
    const std::lock_guard lock(mutex_);
    return StoredNetRecord(slot, lines_[static_cast<std::size_t>(slot - 1)]);
}

tTestEncoder::tTestEncoder(SerialLine& port)
    : reader_(port, kEncoderMarker,
              [this](const TestFrame& frame) { Store(DecodeEncoderFrame(frame)); })
{
}

void tTestEncoder::Store(const EncoderValues& values)
{
    const std::lock_guard lock(mutex_);
    values_ = values;
}

rcTestEncoder tTestEncoder::GetValues() const
{
    const std::lock_guard lock(mutex_);
    return EncoderRecord(values_);
}

std::unique_ptr<TestThread> StreamTestThreadFactory::Create(TestKind kind, SerialLine& port)
{
    switch (kind) {
        case TestKind::GraphicTrace:
            return std::make_unique<tTracciaGrafica>(port);
        case TestKind::EmptyCups:
            return std::make_unique<tControlloTazzeVuote>(port);
        case TestKind::LineCalibration:
            return std::make_unique<tCalibrazioneLinee>(port);
        case TestKind::StoredNet:
            return std::make_unique<tTestMemorizzato>(port);
        case TestKind::Encoder:
            return std::make_unique<tTestEncoder>(port);
    }
    // Reached only for a TestKind value outside the five enumerators.
    return nullptr;
}

}  // namespace ortavel
