// What the main window (TMain) shows, as plain values: caption, menus, the visible production
// frame, the logo and the machine indicators of both frames. The Qt view draws it; the
// headless console has no window to draw.
#pragma once

#include <filesystem>
#include <optional>
#include <string>

#include "operator/main_menu.h"
#include "operator/status_bar_texts.h"
#include "platform/jpeg_image.h"
#include "supervision/alarm_banner.h"

namespace ortavel {

// The customer's logo on both production frames: "customer.jpg" decoded, else the path of
// "customer.bmp" for the view to load, else the built-in picture.
struct Logo {
    std::optional<RgbImage> Jpeg;
    std::filesystem::path Bitmap;

    bool BuiltIn() const { return !Jpeg && Bitmap.empty(); }
};

struct MainWindowModel {
    std::string Caption;  // Windows-1252
    MenuModel Menu;
    int VisibleFrame = 1;  // 1: accounting frame (TFrame1), 2: work frame (TFrame2)
    bool ClassTabsVisible = false;
    Logo CustomerLogo;
    // The feed-block warning: the main window's Label1 and Label53 ("Blocco Alimentazione")
    // of both frames, shown while the unit is not grading.
    bool FeedBlockWarningVisible = false;
    std::string numtazza;  // the cup number on both frames
    AlarmBanner Alarm;
    StatusBarTexts StatusBar;
};

}  // namespace ortavel
