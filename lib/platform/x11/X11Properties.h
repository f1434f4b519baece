#pragma once
// Window properties of 32-bit items (atoms, windows, states), read the one way Xlib allows:
// the items come back as longs, whatever their type. Windows and atoms are passed as the
// unsigned longs Xlib defines them as, so that this header needs no Xlib.
#include <vector>

struct _XDisplay;

// Up to Most items of Of's property Property when it holds 32-bit items of Type; empty when
// it is missing, of another type or format, or the server refuses.
std::vector<unsigned long> ReadProperty32(_XDisplay* Connection, unsigned long Of,
                                          unsigned long Property, unsigned long Type, long Most);
