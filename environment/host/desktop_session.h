// The menu in a desktop window: the host's frame on thread 1, which runs Qt's event loop and takes
// the menu's notifications and the ends of started procedures from it; and the same frame drawn
// off screen into a picture.
#pragma once

#include <filesystem>
#include <functional>
#include <string>

#include "environment/host/module_lifetime.h"
#include "environment/host/notices.h"

namespace host {

struct DesktopOptions {
    std::string title;                           // the frame's: the application
    std::filesystem::path images;                // the module's icon and cursor files
    std::function<void(const std::string&)> log; // the host's log, for Qt's own warnings
    std::filesystem::path log_file; // the host's log, for what the programs it runs write on stderr
};

struct ScreenshotRequest {
    std::filesystem::path picture; // a PNG file
    bool expand = false;           // every node opened first
    std::string select;            // the tree row with this text selected first; empty: none
    std::string search;            // then this text searched for in the tree; empty: none
};

// The exit status: 0 when the person quit, 1 when the menu was refused or the display was lost.
int RunDesktop(ModuleLifetime& module, Notices& notices, const DesktopOptions& options);

// Draws the frame with the menu on Qt's offscreen platform and writes the picture; the exit status
// (1 with the reason on standard error when the menu or the row cannot be shown or the file cannot
// be written).
int TakeScreenshot(ModuleLifetime& module, Notices& notices, const DesktopOptions& options,
                   const ScreenshotRequest& request);

} // namespace host
