// The build number of the Windows release the program runs on; 0 everywhere else, so
// every Windows-only window material falls back to a plain colour.
#pragma once

int GetWindowsBuild();
// Tests: pretend to run on Build (a negative value restores the real answer).
void SetWindowsBuildForTesting(int Build);
