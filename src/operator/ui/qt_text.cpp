#include "operator/ui/qt_text.h"

#include <QByteArray>

#include "base/text.h"

namespace ortavel {

QString ToQString(std::string_view cp1252)
{
    // Sized, so a NUL byte inside a fixed-width field does not cut the text short.
    const std::string utf8 = Cp1252ToUtf8(cp1252);
    return QString::fromUtf8(utf8.data(), static_cast<qsizetype>(utf8.size()));
}

std::string FromQString(const QString& text)
{
    const QByteArray utf8 = text.toUtf8();
    return Utf8ToCp1252(std::string_view(utf8.constData(), static_cast<std::size_t>(utf8.size())));
}

}  // namespace ortavel
