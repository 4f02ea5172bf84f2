/*
 * Reaches the same params header from text through angle brackets.
 */
#include <params/value.h>

int ForbiddenAngle() { return Value(); }
