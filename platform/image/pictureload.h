// pictureload.h -- a picture loading on a thread of its own while the main thread goes on.
#pragma once

#include <memory>
#include <string>

#include "platform/worker.h"

class TBank;
struct TImage;

// Loads as LoadImage (or, with cells, LoadAnimImage) would, on a thread of its own (in the
// constructor where no thread can be made). Made and taken on the main thread; LoadError is left
// as it was.
class PictureLoad {
 public:
  // Starts loading the picture at path as one cell.
  PictureLoad(std::string path, int flags);
  // Starts loading it cut into count cells of cellwidth x cellheight from cell first.
  PictureLoad(std::string path, int cellwidth, int cellheight, int first, int count, int flags);
  // Starts loading the picture at path as one cell on a thread that calls no SDL function, so
  // that it may run while SDL starts on the main thread: a picture that only SDL decodes (BMP,
  // TGA) is read there, and decoded once Take is called, on a thread of its own again.
  struct NoSdl {};
  PictureLoad(std::string path, int flags, NoSdl);
  // Waits for the load (worker.h: taking an exit signal on the way).
  ~PictureLoad();
  PictureLoad(const PictureLoad&) = delete;
  PictureLoad& operator=(const PictureLoad&) = delete;

  const std::string& Path() const { return path_; }
  // Waits for the load: the picture, or null with why saying why not. An exit signal gives the
  // load up within milliseconds (signals.h) and is taken here (worker.h), as is a display that
  // has gone.
  std::shared_ptr<TImage> Take(std::string& why);

 private:
  std::string path_;
  int flags_ = 0;
  std::shared_ptr<TImage> image_;
  std::shared_ptr<TBank> undecoded_;  // read by a thread without SDL, for Take to decode
  std::string why_;
  Worker thread_;
};
