// The status views of "Assistenza &Colore": the encoder, the video boards and the general colour
// status show what the colour unit reports and send the settings the operator changes
// ("Modifica"); the stored data view watches the measurements the unit streams for each fruit
// and logs them to a file. The unit is reached only through the context.
#pragma once

#include <filesystem>
#include <functional>

#include "colour/colour_link.h"
#include "colour/colour_unit_access.h"
#include "colour/colour_video.h"
#include "colour/encoder_status_view.h"
#include "colour/general_status_view.h"
#include "colour/stored_data_view.h"
#include "colour/video_status_view.h"
#include "config/machine_config.h"
#include "operator/menu_operations.h"

namespace ortavel {

class SettingsService;

struct ColourStatusContext {
    Ui& ui;
    SettingsService& settings;
    // The link, null while there is none, and the main thread's copies of the unit's replies.
    ColourUnitAccess& unit;
    // The general view confirmed new levels: the video views take them.
    ColourLevelsListener& levelsChanged;
    // Where the file dialog starts, and what a relative path chosen in it is taken from.
    std::filesystem::path workingFolder;
};

class ColourStatusViews {
public:
    explicit ColourStatusViews(ColourStatusContext context);

    void RegisterMenus(MenuOperations& menus);
    // Each pass of the supervision loop: the open encoder view shows the link's latest encoder
    // status, the open stored data view the record the unit sent since the last pass.
    void Service();

    void StatoEncoder1Click();
    void StatoVideo1Click();
    void StatoColore1Click();
    void DatiMemoriz1Click();

    EncoderStatusModel& Encoder() { return encoder_; }
    VideoStatusModel& Video() { return video_; }
    GeneralColourStatusModel& General() { return general_; }
    StoredDataModel& StoredData() { return storedData_; }

private:
    ColourLink* Link() const;
    const ColourUnitReplies& Replies() const;
    // Shows the view until the operator closes it, or confirms it and the confirmation takes.
    void RunUntilConfirmed(LiveView& view, const std::function<bool()>& confirm);
    // The view's new values into a copy of the settings; the copy when all fit, else nothing
    // (the operator is told which field does not).
    template <class Model>
    std::optional<ColourSettings> SettingsFrom(const Model& view);
    bool ConfirmEncoder();
    bool ConfirmVideo();
    bool ConfirmGeneral();
    void RefreshEncoder();
    void FeedStoredData();
    void SaveStoredDataToFile();
    void ReportLogFailure(const std::filesystem::path& file);

    ColourStatusContext context_;
    bool encoderOpen_ = false;
    bool storedDataOpen_ = false;
    EncoderStatusModel encoder_;
    VideoStatusModel video_;
    GeneralColourStatusModel general_;
    StoredDataModel storedData_;
};

}  // namespace ortavel
