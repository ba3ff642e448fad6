// The registration driver's first guesses from the image grids and the
// intensity centres of mass, for the registration tool's images (32-bit
// float, three dimensions).

#include "GANTROCenteredInitialization.h"

GANTRO_FIT_IMAGE_GUESSES()
