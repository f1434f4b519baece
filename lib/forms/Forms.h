#pragma once
// Everything a program of forms needs: the application and screen objects, forms, buttons,
// images, the canvas and its pictures, rectangles and the entry-point types.
#include "forms/Application.h"
#include "forms/Button.h"
#include "forms/Form.h"
#include "forms/Image.h"
#include "forms/Screen.h"
#include "forms/WinMain.h"
#include "graphics/Bitmap.h"
#include "graphics/Canvas.h"
#include "graphics/Icon.h"
#include "graphics/Picture.h"
#include "imaging/FileBytes.h"
#include "objects/Exception.h"
#include "objects/Rect.h"
