// The font configuration takes tens of milliseconds to load the first time text is
// drawn. StartFontWarmUp loads it on a helper thread while start-up goes on; the
// SVG document waits for that thread before it first draws.
#pragma once

// Call once, as early as possible; later calls do nothing.
void StartFontWarmUp();
// Returns when a started warm-up has finished, and makes sure the process's font
// configuration is in place.
void WaitFontWarmUp();
// Puts the process's font configuration in place (once); it must precede the first
// text drawn through Pango in the process.
void EnsureFontSetup();
