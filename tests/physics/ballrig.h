// ballrig.h -- a small level, sounds and a display on the headless backend for the ball's
// rules, with whole frames of play and the sounds they asked for.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/headless/headless.h"

struct TChannel;

// A sound request as the fx slot, the channel and the frame it was asked in.
struct Heard {
  int slot;  // fx index, -1 for a sound that is none of them
  const TChannel* channel;
  int frame;
};

class BallRig : public testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;

  // Every cell of the level's columns gets floor tile value and height 0.
  void floor(int value);
  // One cell: its floor tile and height.
  void cell(int cx, int cz, int value, int h = 0);
  // A column of walls (height 2) at cx over every row.
  void wallcolumn(int cx);

  // The sounds asked for so far.
  std::vector<Heard> heard() const;
  // The sounds of one fx slot.
  std::vector<Heard> heard(int slot) const;

  // One frame of play as the game runs it (without the level-end test), presented.
  void frame();
  // Frames until done() holds after one, at most limit; gives the frames run.
  template <typename Done>
  int frameuntil(Done done, int limit) {
    for (int n = 1; n <= limit; n++) {
      frame();
      if (done()) return n;
    }
    return -1;
  }

  HeadlessBackend* backend = nullptr;
};

// Occurrences of line followed by CR LF in out.
int countlines(const std::string& out, const std::string& line);
