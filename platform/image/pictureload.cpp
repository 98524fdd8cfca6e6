// pictureload.cpp -- a picture loading on a thread of its own.
#include "platform/image/pictureload.h"

#include "platform/files/bank.h"
#include "platform/image/image.h"
#include "platform/loaderror.h"
#include "platform/signals.h"

PictureLoad::PictureLoad(std::string path, int flags) : path_(std::move(path)) {
  thread_ = Worker([this, flags] {
    image_ = LoadImage(path_, flags);
    if (!image_) why_ = LoadError();
  });
}

PictureLoad::PictureLoad(std::string path, int cellwidth, int cellheight, int first, int count,
                         int flags)
    : path_(std::move(path)) {
  thread_ = Worker([=] {
    image_ = LoadAnimImage(path_, cellwidth, cellheight, first, count, flags);
    if (!image_) why_ = LoadError();
  });
}

PictureLoad::PictureLoad(std::string path, int flags, NoSdl)
    : path_(std::move(path)), flags_(flags) {
  thread_ = Worker([this] {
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
  thread_.Wait();
}

std::shared_ptr<TImage> PictureLoad::Take(std::string& why) {
  thread_.Wait();
  // A load that gave up for an exit signal ends the game here, not with its "interrupted".
  ExitIfSignalled();
  if (undecoded_) {
    // SDL's decoders take no signal on the way: they run on a thread of their own too.
    thread_ = Worker([this] {
      image_ = DecodeImage(undecoded_->Data(), static_cast<size_t>(undecoded_->Size()), flags_);
      if (!image_) why_ = LoadError();
    });
    thread_.Wait();
    ExitIfSignalled();
    undecoded_.reset();
  }
  why = why_;
  return image_;
}
