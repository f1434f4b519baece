#pragma once
// Memory straight from the system in whole pages, zeroed, given back to the system the moment
// it is freed: for large buffers that come and go with windows.
#include <cstddef>

// Bytes of zeroed, writable memory; null when the system has none to give.
void* MapPages(size_t Bytes);
// Gives back what MapPages returned for the same Bytes.
void UnmapPages(void* Pages, size_t Bytes);
// Asks the system to back Bytes at Memory (any writable memory, not yet touched) with large
// pages where it can: a picture of tens of megabytes then costs a few hundred page faults
// instead of thousands. Only advice; nothing happens where the system has no such pages.
void AdviseLargePages(void* Memory, size_t Bytes);
