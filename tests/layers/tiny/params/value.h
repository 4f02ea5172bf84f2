/*
 * Defines a constant function, inline so that several sources can include it.
 */
#pragma once

inline int Value() { return 1; }
