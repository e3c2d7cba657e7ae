// "Informazioni Programma": the about view, read only, closed with "OK".
#pragma once

#include <QDialog>

#include "service/about.h"

namespace ortavel {

class TAboutBox : public QDialog {
public:
    TAboutBox(AboutModel& model, QWidget* parent);
};

}  // namespace ortavel
