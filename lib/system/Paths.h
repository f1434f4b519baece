#pragma once
// How the system spells paths.

// The characters that end a folder's name in a path: the slash everywhere, and on Windows the
// backslash too. Elsewhere a backslash is an ordinary character of a file name.
#ifdef _WIN32
inline constexpr char PathSeparators[] = "/\\";
#else
inline constexpr char PathSeparators[] = "/";
#endif
