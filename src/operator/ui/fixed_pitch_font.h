// The fixed-pitch face of the views' columns and of the printed reports. The desktop's
// "monospace" is not always one: on a Debian desktop with the Noto fonts it resolves to a face
// Qt does not lay out as fixed pitch, and the columns of lists and reports no longer line up.
#pragma once

#include <QFont>

namespace ortavel {

// DejaVu Sans Mono (the package depends on it); failing that the system's fixed-pitch font when
// it really is one, and failing that the first installed family that is.
QFont FixedPitchFont();

}  // namespace ortavel
