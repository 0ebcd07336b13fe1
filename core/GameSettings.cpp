/*
 * Registers the settings type; its fields and defaults live in the header.
 */
#include "core/GameSettings.h"

KL_REGISTER(GameSettings);
