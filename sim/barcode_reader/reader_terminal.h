// The simulated bin barcode reader: a pseudo-terminal whose slave side the workstation opens as
// its auxiliary serial port. Each code goes out as a real reader sends it after a scan, followed
// by a carriage return and a line feed. The terminal keeps a descriptor of the slave open
// itself, so codes sent before the workstation opens the port wait there for it.
#pragma once

#include <string>
#include <string_view>

namespace ortavel::sim {

class BarcodeReaderTerminal {
public:
    // Opens the pseudo-terminal, raw, so that the line ends go through untouched. Throws
    // std::system_error.
    BarcodeReaderTerminal();
    ~BarcodeReaderTerminal();
    BarcodeReaderTerminal(const BarcodeReaderTerminal&) = delete;
    BarcodeReaderTerminal& operator=(const BarcodeReaderTerminal&) = delete;

    // The device the workstation opens, for example "/dev/pts/4".
    const std::string& SlavePath() const { return slavePath_; }

    // The code, a carriage return and a line feed. False when the terminal did not take the
    // whole line within a second: nobody has read it for long and its buffer is full. One
    // thread at a time.
    bool Send(std::string_view code);

private:
    int master_ = -1;
    int slave_ = -1;
    std::string slavePath_;
};

}  // namespace ortavel::sim
