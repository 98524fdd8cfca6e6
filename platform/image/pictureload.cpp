// pictureload.cpp -- a picture loading on a thread of its own.
#include "platform/image/pictureload.h"

#include "platform/image/image.h"
#include "platform/loaderror.h"
#include "platform/signals.h"

PictureLoad::PictureLoad(std::string path, int flags) : path_(std::move(path)) {
  thread_ = std::thread([this, flags] {
    image_ = LoadImage(path_, flags);
    if (!image_) why_ = LoadError();
  });
}

PictureLoad::PictureLoad(std::string path, int cellwidth, int cellheight, int first, int count,
                         int flags)
    : path_(std::move(path)) {
  thread_ = std::thread([=] {
    image_ = LoadAnimImage(path_, cellwidth, cellheight, first, count, flags);
    if (!image_) why_ = LoadError();
  });
}

PictureLoad::~PictureLoad() {
  if (thread_.joinable()) thread_.join();
}

std::shared_ptr<TImage> PictureLoad::Take(std::string& why) {
  if (thread_.joinable()) thread_.join();
  // A load that gave up for an exit signal ends the game here, not with its "interrupted".
  TakeSignal();
  why = why_;
  return image_;
}
