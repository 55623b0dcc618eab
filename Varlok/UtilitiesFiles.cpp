#include "Varlok/CUtilities.h"
