// The unit's byte order: every multi-byte number least significant byte first. The simulator
// writes its replies and reads the workstation's requests with these alone.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace ortavel::sim {

inline void PutByte(std::string& out, std::uint8_t value)
{
    out.push_back(static_cast<char>(value));
}

inline void PutWord(std::string& out, std::uint16_t value)
{
    PutByte(out, static_cast<std::uint8_t>(value & 0xFFU));
    PutByte(out, static_cast<std::uint8_t>(value >> 8U));
}

inline void PutLong(std::string& out, std::uint32_t value)
{
    PutWord(out, static_cast<std::uint16_t>(value & 0xFFFFU));
    PutWord(out, static_cast<std::uint16_t>(value >> 16U));
}

inline std::uint8_t ByteAt(std::string_view bytes, std::size_t offset)
{
    return static_cast<std::uint8_t>(bytes[offset]);
}

inline std::uint16_t WordAt(std::string_view bytes, std::size_t offset)
{
    return static_cast<std::uint16_t>(ByteAt(bytes, offset) | (ByteAt(bytes, offset + 1) << 8U));
}

}  // namespace ortavel::sim
