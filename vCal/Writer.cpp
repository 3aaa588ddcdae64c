#include "vCal/vCal.h"
