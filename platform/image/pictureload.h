// pictureload.h -- a picture loading on a thread of its own while the main thread goes on.
#pragma once

#include <memory>
#include <string>
#include <thread>

struct TImage;

// Loads as LoadImage (or, with cells, LoadAnimImage) would, on a thread of its own. Made and
// taken on the main thread; LoadError is left as it was.
class PictureLoad {
 public:
  // Starts loading the picture at path as one cell.
  PictureLoad(std::string path, int flags);
  // Starts loading it cut into count cells of cellwidth x cellheight from cell first.
  PictureLoad(std::string path, int cellwidth, int cellheight, int first, int count, int flags);
  // Waits for the load.
  ~PictureLoad();
  PictureLoad(const PictureLoad&) = delete;
  PictureLoad& operator=(const PictureLoad&) = delete;

  const std::string& Path() const { return path_; }
  // Waits for the load: the picture, or null with why saying why not. An exit signal gives the
  // load up within milliseconds (signals.h) and is taken here.
  std::shared_ptr<TImage> Take(std::string& why);

 private:
  std::string path_;
  std::shared_ptr<TImage> image_;
  std::string why_;
  std::thread thread_;
};
