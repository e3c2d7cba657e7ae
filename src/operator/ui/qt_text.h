// The one crossing between the core's Windows-1252 text and Qt's QString. Every Qt view and
// port converts here, so no other file decides how an accented letter travels.
#pragma once

#include <QString>
#include <string>
#include <string_view>

namespace ortavel {

QString ToQString(std::string_view cp1252);

// Characters that Windows-1252 cannot hold become "?".
std::string FromQString(const QString& text);

}  // namespace ortavel
