/*
 * Gives the field's menu flag its starting value of 0.
 */
#include "field/FieldCommandBar.h"

uint32_t FieldMenuOpen = 0;
