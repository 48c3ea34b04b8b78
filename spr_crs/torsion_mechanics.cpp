// The formulas of the torsion spring are inline in torsion_mechanics.h: the design and the verification
// evaluate them for every candidate, and a call into another unit for each would cost more than the formula.
#include "torsion_mechanics.h"
