#pragma once
// Standard output as a tool writes it.

// Makes standard output pass bytes through as they are: a tool's JSON then ends its lines the
// same way on every system (Windows would otherwise write CR LF for each LF).
void WriteStandardOutputAsBytes();
