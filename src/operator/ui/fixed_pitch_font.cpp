/*
 * Picks a font family whose glyphs really share one width, and applies it to the system's fixed
 * font.
 */
#include "operator/ui/fixed_pitch_font.h"

#include <QFontDatabase>
#include <QFontInfo>
#include <QStringList>

namespace ortavel {

namespace {

// The order is: the preferred family if installed and fixed; the system font's resolved family if
// fixed; the first public fixed family; otherwise the system family unchanged.
QString FixedPitchFamily(const QFont& system)
{
    const QString preferred = QStringLiteral("DejaVu Sans Mono");
    if (QFontDatabase::hasFamily(preferred) && QFontDatabase::isFixedPitch(preferred)) {
        return preferred;
    }
    if (QFontInfo(system).fixedPitch()) {
        return QFontInfo(system).family();
    }
    for (const QString& family : QFontDatabase::families()) {
        if (QFontDatabase::isFixedPitch(family) && !QFontDatabase::isPrivateFamily(family)) {
            return family;
        }
    }
    return system.family();
}

}  // namespace

QFont FixedPitchFont()
{
    QFont font = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    font.setFamily(FixedPitchFamily(font));
    font.setFixedPitch(true);
    font.setStyleHint(QFont::TypeWriter);
    return font;
}

}  // namespace ortavel
