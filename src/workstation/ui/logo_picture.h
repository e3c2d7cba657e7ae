// The customer's logo as the production frames show it: the decoded "customer.jpg", else
// "customer.bmp", else the program's own mark.
#pragma once

#include <QImage>

#include "supervision/main_window_model.h"

namespace ortavel {

// Never a null image: a bitmap that cannot be read, or a damaged decoded image, falls back to
// the built-in mark, as a missing file does.
QImage LogoPicture(const Logo& logo);

// The product mark drawn in code, so the program needs no picture file of its own.
QImage BuiltInLogo();

bool SameLogo(const Logo& first, const Logo& second);

}  // namespace ortavel
