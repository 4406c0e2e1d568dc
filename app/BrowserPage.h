#pragma once

// What the page around the browser build can read of the game: the name of the scene last loaded
// (Module.cribsheetScene) and the frames run (Module.cribsheetFrames), for the page test and for
// anyone looking in the browser's console. Does nothing outside a browser.
namespace BrowserPage {
void Install();
void FrameDone();
} // namespace BrowserPage
