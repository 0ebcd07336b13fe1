/*
 * Registers the derived selection screen, whose behaviour comes from its base class.
 */
#include "frontend/Playerselection.h"

KL_REGISTER(Playerselection);
