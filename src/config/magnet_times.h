// How the control unit takes a magnet's opening and closing times: the installation's magnet
// strings and the live regulation of one magnet both send them this way.
#pragma once

namespace ortavel {

// Magnet times wrap at 100: a value of 100 or more loses 100 once.
long long WrapMagnetTime(long long value);
// A magnet time travels as the character of code 32 + time. The control unit takes the byte,
// so a time past the byte's range keeps the low byte of its code.
char MagnetTimeCharacter(long long time);

}  // namespace ortavel
