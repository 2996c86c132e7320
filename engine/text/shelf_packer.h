#pragma once
// Places rectangles on a square page in shelves (rows of about the same
// height), first fit. Used by the glyph and sprite atlases.
#include <vector>

namespace engine {

class ShelfPacker {
 public:
  explicit ShelfPacker(int size = 1024) : size_(size) {}
  int size() const { return size_; }
  // Finds room for w x h; false when the page has none.
  bool Place(int w, int h, int& x, int& y) {
    if (w > size_ || h > size_) return false;
    int shelf_h = (h + 3) & ~3;
    for (Shelf& s : shelves_) {
      if (s.height >= h && s.height <= shelf_h + 4 && s.x + w <= size_) {
        x = s.x;
        y = s.y;
        s.x += w;
        return true;
      }
    }
    if (next_y_ + shelf_h > size_) return false;
    shelves_.push_back({next_y_, shelf_h, w});
    x = 0;
    y = next_y_;
    next_y_ += shelf_h;
    return true;
  }
  void Clear() {
    shelves_.clear();
    next_y_ = 0;
  }
  bool empty() const { return shelves_.empty(); }

 private:
  struct Shelf {
    int y, height, x;
  };
  int size_;
  std::vector<Shelf> shelves_;
  int next_y_ = 0;
};

}  // namespace engine
