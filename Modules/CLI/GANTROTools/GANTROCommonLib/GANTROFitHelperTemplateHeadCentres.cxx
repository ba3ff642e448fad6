// The registration driver's head centres, for the registration tool's images
// (32-bit float, three dimensions).

#include "GANTROCenteredInitialization.h"

GANTRO_FIT_HEAD_CENTRES()
