// Reads back which texts a piece of drawing put on screen, and where. A
// recording font replaces the glyph lists: each character's list marks the
// raster position and its own code in feedback mode and advances 8 pixels.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "gl_capture.h"

struct DrawnText {
    std::string text;
    int x, y; // text position as DrawScreenText takes it (x = 1 is column 0, y = 0 is row 583)
};

// Makes the recording font current in g_fontListBase (needs a current context).
void InstallRecordingFont();
// Runs `draw` in feedback mode and returns the texts in the order drawn.
std::vector<DrawnText> CaptureDrawnText(const std::function<void()>& draw);
// The texts of a feedback capture already made, for a caller that wants its other primitives too.
std::vector<DrawnText> TextsOf(const FeedbackCapture& capture);
// True when some captured text equals `text`; with a position, it must match too.
bool ShowsText(const std::vector<DrawnText>& texts, const std::string& text);
bool ShowsTextAt(const std::vector<DrawnText>& texts, const std::string& text, int x, int y);
