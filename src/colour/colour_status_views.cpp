/*
 * Runs the colour unit's encoder, video, general and stored data views as modal dialogs, while the
 * supervision loop calls Service each pass to refresh whichever of the encoder and stored data
 * views is open. A status view is filled from the unit's last replies; a confirmed view turns its
 * values into a copy of the settings, which goes over the link when there is one and is then
 * stored. The stored data view starts the unit's stream on opening, logs each fresh record to the
 * file picked with its save button, and resets the link on closing.
 */
#include "colour/colour_status_views.h"

#include "colour/colour_settings_store.h"
#include "config/settings_service.h"

#include <utility>

#include "base/text.h"

namespace ortavel {

namespace {

constexpr std::string_view kSaveToFileCaption = "Salva su File";
constexpr std::string_view kLogFileFilter = "Testo (*.txt);;Tutti i file (*)";

// The supervision loop serves a view exactly while it is open, also when an error ends it.
class OpenWhileInScope {
public:
    // Holds a reference to the flag, so the flag must outlive the guard; here the flag is a member
    // and the guard a local of one call.
    explicit OpenWhileInScope(bool& open) : open_(open) { open_ = true; }
    ~OpenWhileInScope() { open_ = false; }
    OpenWhileInScope(const OpenWhileInScope&) = delete;
    OpenWhileInScope& operator=(const OpenWhileInScope&) = delete;

private:
    bool& open_;
};

}  // namespace

ColourStatusViews::ColourStatusViews(ColourStatusContext context) : context_(std::move(context))
{
    // The callback captures this; storedData_ is a member, so it cannot outlive the object it
    // calls back.
    storedData_.SetSaveToFile([this] { SaveStoredDataToFile(); });
}

void ColourStatusViews::RegisterMenus(MenuOperations& menus)
{
    menus.Add(MenuItem::AssistenzaColoreStatoEncoder, [this] { StatoEncoder1Click(); });
    menus.Add(MenuItem::AssistenzaColoreStatoVideo, [this] { StatoVideo1Click(); });
    menus.Add(MenuItem::AssistenzaColoreStatoColore, [this] { StatoColore1Click(); });
    menus.Add(MenuItem::AssistenzaColoreDatiMemorizzati, [this] { DatiMemoriz1Click(); });
}

ColourLink* ColourStatusViews::Link() const
{
    return context_.unit.Link();
}

const ColourUnitReplies& ColourStatusViews::Replies() const
{
    return context_.unit.Replies();
}

void ColourStatusViews::Service()
{
    // Only these two views are refreshed; the video and general views keep what they were filled
    // with on opening.
    if (encoderOpen_) {
        RefreshEncoder();
    }
    if (storedDataOpen_) {
        FeedStoredData();
    }
}

// The link keeps the last reply it received also while it is down, so the view goes on showing
// it then.
void ColourStatusViews::RefreshEncoder()
{
    ColourLink* link = Link();
    // Without a link the view falls back to the replies copied at the last pass that had a
    // connection.
    encoder_.ShowStatus(link != nullptr ? link->GetEncoderStatus() : Replies().Encoder);
    context_.ui.ViewChanged(encoder_);
}

void ColourStatusViews::FeedStoredData()
{
    ColourLink* link = Link();
    // Nothing is shown or logged unless the link reports a fresh stored record.
    if (link == nullptr || !link->TakeStoredRecordFresh()) {
        return;
    }
    const std::string lines = storedData_.Present(link->GetStoredRecord());
    context_.ui.ViewChanged(storedData_);
    // The file is read before the write so that a failure message names the file the write went
    // to.
    const auto file = storedData_.Log().File();
    if (!storedData_.Log().Write(lines)) {
        ReportLogFailure(*file);
    }
}

// RunModalView returning false means the operator closed the view, which ends the loop without
// sending anything.
void ColourStatusViews::RunUntilConfirmed(LiveView& view, const std::function<bool()>& confirm)
{
    // A value that does not fit keeps the view open for the operator to correct it (the view
    // comes back with what was typed); nothing is sent or saved meanwhile.
    while (context_.ui.RunModalView(view)) {
        if (confirm()) {
            return;
        }
    }
}

template <class Model>
std::optional<ColourSettings> ColourStatusViews::SettingsFrom(const Model& view)
{
    // Starting from the saved colour settings keeps the fields this view does not show at their
    // current values.
    ColourSettings settings = context_.settings.Config().Colour;
    if (const auto error = view.TakeBack(settings)) {
        context_.ui.ShowMessage(MessageKind::Error, *error);
        return std::nullopt;
    }
    return settings;
}

void ColourStatusViews::StatoEncoder1Click()
{
    encoder_.Fill(Replies().Encoder, context_.settings.Config().Colour);
    // Set only for the modal run, so Service refreshes the encoder view only while it is shown.
    const OpenWhileInScope open(encoderOpen_);
    RunUntilConfirmed(encoder_, [this] { return ConfirmEncoder(); });
}

bool ColourStatusViews::ConfirmEncoder()
{
    const auto settings = SettingsFrom(encoder_);
    if (!settings) {
        return false;
    }
        if (ColourLink* link = Link()) {
        link->SendEncoderSettings(EncoderSettingsOf(*settings));
    }
    // Stored even without a link, so the settings still change when the unit is unreachable.
    StoreColourSettings(context_.settings, context_.ui, *settings);
    return true;
}

void ColourStatusViews::StatoVideo1Click()
{
    video_.Fill(Replies().Video);
    RunUntilConfirmed(video_, [this] { return ConfirmVideo(); });
}

bool ColourStatusViews::ConfirmVideo()
{
    const auto settings = SettingsFrom(video_);
    if (!settings) {
        return false;
    }
        if (ColourLink* link = Link()) {
        link->SendVideoSettings(VideoSettingsOf(*settings));
    }
    StoreColourSettings(context_.settings, context_.ui, *settings);
    return true;
}

void ColourStatusViews::StatoColore1Click()
{
    general_.Fill(Replies().Colour, context_.settings.Config().Colour);
    RunUntilConfirmed(general_, [this] { return ConfirmGeneral(); });
}

bool ColourStatusViews::ConfirmGeneral()
{
    const auto settings = SettingsFrom(general_);
    if (!settings) {
        return false;
    }
        // Computed once so that the video views and the unit get the same levels; the video views
        // take them even without a link.
        const ColourLevels levels = ColourLevelsOf(*settings);
    context_.levelsChanged.SetLevels(levels);
    if (ColourLink* link = Link()) {
        link->SendColourWindows(ColourWindowsOf(*settings));
        link->SendColourLevels(levels);
    }
    StoreColourSettings(context_.settings, context_.ui, *settings);
    return true;
}

void ColourStatusViews::DatiMemoriz1Click()
{
    // The stream starts before the view opens, so a record can already arrive on the first pass.
    if (ColourLink* link = Link()) {
        link->StartStoredData();
    }
    {
        // The scope closes before ResetLink, so Service stops feeding the view before the stream
        // is ended.
        const OpenWhileInScope open(storedDataOpen_);
        context_.ui.RunModalView(storedData_);
    }
    // The stream runs exactly while the view is open.
    if (ColourLink* link = Link()) {
        link->ResetLink();
    }
}

void ColourStatusViews::SaveStoredDataToFile()
{
    const auto chosen = context_.ui.ChooseFileToSave(
        kSaveToFileCaption, Utf8ToCp1252(context_.workingFolder.string()), kLogFileFilter);
    if (!chosen) {
        return;
    }
    // The dialog works in CP-1252; the path is built from UTF-8, and a relative one such as
    // "dati.txt" becomes workingFolder/dati.txt.
    std::filesystem::path file = Cp1252ToUtf8(*chosen);
    if (file.is_relative()) {
        file = context_.workingFolder / file;
    }
    // A file that cannot be opened is reported just like a failed write.
    if (!storedData_.Log().Open(file, storedData_.commento)) {
        ReportLogFailure(file);
    }
}

void ColourStatusViews::ReportLogFailure(const std::filesystem::path& file)
{
    context_.ui.ShowMessage(MessageKind::Error, "Impossibile scrivere nel file " +
                                                    Utf8ToCp1252(file.string()) +
                                                    ": i dati non vengono registrati");
}

}  // namespace ortavel
