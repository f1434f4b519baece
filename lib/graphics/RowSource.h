#pragma once
// A picture that a stretch reads one row at a time: a surface, or a bitmap whose rows are
// decoded only when a drawing samples them.
#include <cstring>

#include "graphics/ColumnGather.h"
#include "pixels/Surface.h"

class TRowSource {
 public:
  virtual int Width() const = 0;
  virtual int Height() const = 0;
  // Row Y, top row first, as Width() pixels; valid until the next call. Never throws: a
  // source is checked whole before it is drawn, so a stretch never stops half-way (the canvas
  // counts on that when it lets a stretch cover a fill it holds back).
  virtual const TPixel* Row(int Y) = 0;
  // Row Y written into Target, Width() pixels: a source that decodes its rows decodes it
  // there, saving a copy when the whole row is kept.
  virtual void CopyRow(int Y, TPixel* Target) {
    std::memcpy(Target, Row(Y), size_t(Width()) * sizeof(TPixel));
  }
  // Target[i] = row Y's pixel Columns[i], every column inside the row: a source that decodes
  // its rows may decode only those columns.
  virtual void GatherRow(int Y, const int32_t* Columns, size_t Count, TPixel* Target) {
    Raster::GatherColumns(Target, Row(Y), Columns, Count, nullptr);
  }

 protected:
  ~TRowSource() = default;
};
