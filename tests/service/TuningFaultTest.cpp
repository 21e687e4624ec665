#include "TuningFixture.h"
