/*
 * Reports build 0 unless a test has set a non-negative build.
 */
#include "platform/SystemVersion.h"

namespace {
int gTestBuild = -1;
}

int GetWindowsBuild() { return gTestBuild >= 0 ? gTestBuild : 0; }

void SetWindowsBuildForTesting(int Build) { gTestBuild = Build; }
