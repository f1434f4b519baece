/*
 * Invokes the class macro for TGraphic, whose own methods are inline or pure virtual.
 */
#include "graphics/Graphic.h"

TESSERA_PLAIN_CLASS(TGraphic)
