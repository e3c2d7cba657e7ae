// How this installation meets Linux: device paths of the serial ports, network ports and
// addresses, the folders that stand for the floppy and the traceability folder, and the PDF
// output, and how often the lot's totals are read while the machine grades. Read from the
// "[piattaforma]" section of "ov7.ini", and the packhouse's lot server from "[database]"; the
// program never writes either.
#pragma once

#include <array>
#include <string>

namespace ortavel {

class ProfileIni;

// The packhouse's PostgreSQL server that receives this line's lots; none when Server is empty.
struct PackhouseDatabase {
    std::string Server;  // a libpq connection string
    std::string Line;    // this line's name on the server; empty: the machine's host name
};

struct PlatformSettings {
    std::array<std::string, 32> ComPaths;  // COM1..COM32
    int RemotePort = 23;                   // 0: no remote server
    std::string RemoteBindAddress;         // empty: every interface
    std::string WakeUpAddress = "255.255.255.255";
    int WakeUpPort = 39554;
    int ColourPort = 2907;
    int ColourTelnetPort = 23;
    std::string FloppyFolder = "/media/floppy";
    // Relative folders lie in the working folder, where the program may always write.
    std::string TraceFolder = "traccia";
    std::string PdfOutput;  // empty: printouts go through the print dialog
    // Seconds between the totals the loop reads by itself while the unit grades; 0: only
    // "&Totali" reads them. Off unless set: an installation's unit sees no request it did not
    // see before.
    int TotalsRefreshSeconds = 0;
    // The remote technician logs in only while the operator has switched "Assistenza remota" on.
    // Off unless set: an installation's technician is served as before.
    bool RemoteAssistanceOnConsent = false;
    PackhouseDatabase Database;

    PlatformSettings();
    // The device path of COM n (1..32); empty outside that range.
    std::string ComPath(int portNumber) const;
};

PlatformSettings LoadPlatformSettings(const ProfileIni& ini);

}  // namespace ortavel
