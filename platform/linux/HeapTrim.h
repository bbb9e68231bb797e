// Gives the heap's free pages back to the system once a window is gone or a large request
// is answered. glibc raises its
// mmap threshold after the first large back buffer is freed, so later buffers come from
// the heap and their pages would stay with the process after the window closes.
#pragma once

namespace HeapTrim {

// Trims once the main loop is idle, after whatever the closing freed along with it;
// several calls before then trim once.
void WhenIdle();

}  // namespace HeapTrim
