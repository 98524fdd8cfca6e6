// assets.cpp -- the shared start-up objects.
#include "level/assets.h"

std::shared_ptr<TImage> tiles;
int tiles_tex[TILECOUNT];
std::shared_ptr<TSound> fx[FXCOUNT];
std::shared_ptr<TChannel> ballc;
std::shared_ptr<TChannel> bonusc;
