// Numeric routines shared by the subsystems: rounding to integers, the
// conversion of lengths into NC units, and the closed-form roots of
// polynomials of degree 2, 3 and 4. All of them are stateless, allocate
// nothing and may be called from any thread (ToNcUnits reads g_ncUnit).
#pragma once

#include <cstdint>

// Root tolerance of the solvers (the double's machine epsilon).
inline constexpr double ROOT_TOLERANCE = 2.220446049250313e-16;

// Truncation toward zero, saturating at the i32 limits; NaN gives 0.
int32_t TruncateToInt32(double x);

// x > 0: truncation of x + 0.5; x < 0: truncation of x - 0.5; 0 stays 0.
// Results beyond the i32 range saturate at its limits; NaN gives 0.
int32_t RoundHalfAwayFromZero(double x);

// length * g_ncUnit rounded half away from zero: truncation of g*x + 0.5 for
// x > 0 and of g*x - 0.5 otherwise; saturating, NaN gives 0.
int32_t ToNcUnits(double length);

// Roots come as (real, imaginary) pairs. A pair a degenerate equation has no
// root for (leading coefficient 0) is set to (NaN, NaN).

// Roots of a*x^2 + b*x + c: two pairs.
void SolveQuadratic(double a, double b, double c, double roots[2][2]);

// Roots of a*x^3 + b*x^2 + c*x + d: three pairs, the first always real
// (when a != 0).
void SolveCubic(double a, double b, double c, double d, double roots[3][2]);

// Roots of a*x^4 + b*x^3 + c*x^2 + d*x + e by Ferrari's method: four pairs.
void SolveQuartic(double a, double b, double c, double d, double e, double roots[4][2]);
