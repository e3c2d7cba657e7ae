// The unit's side of the wire: the request bodies it reads and the replies it writes, without
// the code byte. Independent of the workstation's encoders, so each side checks the other.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "colour/colour_records.h"

namespace ortavel::sim {

// Each reader takes a body of exactly its request's length.
EncoderSettings ReadEncoderSettings(std::string_view body);
VideoSettings ReadVideoSettings(std::string_view body);
ColourWindows ReadColourWindows(std::string_view body);
ColourLevels ReadColourLevels(std::string_view body);
ColourProgram ReadColourProgram(std::string_view body);

std::string EncoderStatusBytes(const EncoderStatus& status);
std::string VideoStatusBytes(const VideoStatus& status);
std::string ColourStatusBytes(const ColourStatus& status);
std::string StoredRecordBytes(const StoredDataRecord& record);
// 640 bytes: each line, cut to 127 characters, with a line feed, in its 128-byte field.
std::string UnitInfoBytes(std::string_view firstLine, std::string_view secondLine);
std::string DirectVideoHeaderBytes(std::uint32_t payloadLength);
std::string SyncVideoHeaderBytes(const SyncVideoHeader& header);

}  // namespace ortavel::sim
