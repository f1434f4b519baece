#pragma once
// The most memory the test process has held at once, for checks that a hostile file is
// refused before its pixels are allocated.

// In megabytes: the peak resident set (posix) or peak working set (Windows).
long PeakMegabytes();
