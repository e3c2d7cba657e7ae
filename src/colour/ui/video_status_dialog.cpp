/*
 * Builds the video status dialog: the configured flag, one group box per video channel with its
 * reported values and two editable new resolutions, and a "Modifica" button. Field names are
 * "dev<n>_" plus a suffix, where n counts from 0 while the group titles count from 1.
 */
#include "colour/ui/video_status_dialog.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "colour/ui/status_dialog_parts.h"

namespace ortavel {

namespace {

// "YC16bit", the longest format name.
constexpr int kFormatCharacters = 7;

}  // namespace

TColVideoStatus::TColVideoStatus(VideoStatusModel& model, EntryGate& gate, QWidget* parent)
    : TestDialog(model, gate, "ColVideoStatus", parent)
{
    auto* configured = new QHBoxLayout;
    configured->addWidget(PlainLabel("Configurato? ="));
    configured->addWidget(Shown("sts_config"));
    configured->addStretch();

    auto* channels = new QHBoxLayout;
    for (int channel = 0; channel < kVideoChannels; ++channel) {
        channels->addWidget(ChannelGroup(channel));
    }

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(Button("Modifica", QStringLiteral("Modifica")));

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(configured);
    layout->addLayout(channels);
    layout->addLayout(buttons);
    Redraw();
}

QGroupBox* TColVideoStatus::ChannelGroup(int channel)
{
    // Channel 0 gives the stem "dev0_" and the title "VIDEO 1".
    const std::string stem = "dev" + std::to_string(channel) + "_";
    auto* group = new QGroupBox(QStringLiteral("VIDEO %1").arg(channel + 1));
    // The form layout is installed on the group box, which keeps it and its rows after this
    // StatusForm goes out of scope.
    StatusForm form(group);
    form.Row("Attiva =", Shown(stem + "active"));
    form.Row("Risoluzione X =", Shown(stem + "xr"));
    form.Row("Risoluzione Y =", Shown(stem + "yr"));
    form.Row("Formato =", Shown(stem + "format", kFormatCharacters));
    form.Row("Frame Rate =", Shown(stem + "rate"));
    form.Row("Nuova Risoluzione X =", Entry(stem + "nw_xr"));
    form.Row("Nuova Risoluzione Y =", Entry(stem + "nw_yr"));
    return group;
}

}  // namespace ortavel
