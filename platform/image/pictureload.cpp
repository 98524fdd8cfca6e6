// pictureload.cpp -- a picture loading on a thread of its own.
#include "platform/image/pictureload.h"

#include "platform/files/bank.h"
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

PictureLoad::PictureLoad(std::string path, int flags, NoSdl)
    : path_(std::move(path)), flags_(flags) {
  thread_ = std::thread([this] {
    std::shared_ptr<TBank> bank = LoadBank(path_, MAXPICTUREBYTES);
    if (!bank) {
      why_ = LoadError();
      return;
    }
    const uint8_t* bytes = bank->Data();
    const size_t size = static_cast<size_t>(bank->Size());
    if (DecodesWithSdl(bytes, size)) {
      undecoded_ = std::move(bank);
      return;
    }
    image_ = DecodeImage(bytes, size, flags_);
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
  if (undecoded_) {
    const std::string kept = LoadError();
    image_ = DecodeImage(undecoded_->Data(), static_cast<size_t>(undecoded_->Size()), flags_);
    if (!image_) why_ = LoadError();
    SetLoadError(kept);
    undecoded_.reset();
  }
  why = why_;
  return image_;
}
