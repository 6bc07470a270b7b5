#include "config/numeric.h"

#include <algorithm>
#include <cmath>
#include <complex>
#include <limits>

#include "config/controller_settings.h"

namespace {

constexpr double PI_THIRD = 1.0471975511965976;
constexpr double NOT_A_NUMBER = std::numeric_limits<double>::quiet_NaN();

void SetRoot(double root[2], double real, double imaginary) {
  root[0] = real;
  root[1] = imaginary;
}

void SetNoRoot(double root[2]) { SetRoot(root, NOT_A_NUMBER, NOT_A_NUMBER); }

using Complex = std::complex<double>;

// Square root of z = (x, y) of modulus m as (sqrt((m + x)/2), +-sqrt((m - x)/2)),
// the imaginary part taking the sign of y and minus when y <= 0.
Complex SquareRoot(Complex z) {
  double m = std::abs(z);
  double re = std::sqrt((m + z.real()) / 2.0);
  double im = std::sqrt((m - z.real()) / 2.0);
  return Complex(re, z.imag() > 0.0 ? im : -im);
}

// One set of four quartic roots from the halves S and the two roots V1, V2.
void FerrariSet(Complex s, Complex v1, Complex v2, double shift, double roots[4][2]) {
  Complex x[4] = {(s + v1) / 2.0, (s - v1) / 2.0, (v2 - s) / 2.0, (-s - v2) / 2.0};
  for (int n = 0; n < 4; ++n) SetRoot(roots[n], x[n].real() - shift, x[n].imag());
}

// |x^4 + k1 x^3 + k2 x^2 + k3 x + k4| at the first root of the set whose
// imaginary part is exactly 0; infinity when the set has no such root.
double FerrariResidual(const double roots[4][2], double k1, double k2, double k3, double k4) {
  for (int n = 0; n < 4; ++n) {
    if (roots[n][1] == 0.0) {
      double x = roots[n][0];
      return std::fabs((((x + k1) * x + k2) * x + k3) * x + k4);
    }
  }
  return std::numeric_limits<double>::infinity();
}

}  // namespace

int32_t TruncateToInt32(double value) {
  if (std::isnan(value)) return 0;
  if (value >= 2147483648.0) return std::numeric_limits<int32_t>::max();
  if (value <= -2147483649.0) return std::numeric_limits<int32_t>::min();
  return static_cast<int32_t>(value);
}

int32_t RoundHalfAwayFromZero(double x) {
  if (x > 0.0) return TruncateToInt32(x + 0.5);
  if (x < 0.0) return TruncateToInt32(x - 0.5);
  return 0;
}

int32_t ToNcUnits(double length) {
  double scaled = static_cast<double>(g_ncUnit) * length;
  return TruncateToInt32(length > 0.0 ? scaled + 0.5 : scaled - 0.5);
}

void SolveQuadratic(double a, double b, double c, double roots[2][2]) {
  if (a == 0.0) {
    SetRoot(roots[0], b == 0.0 ? 0.0 : -c / b, 0.0);
    SetNoRoot(roots[1]);
    return;
  }
  double p = b / a;
  double discriminant = p * p - 4.0 * c / a;
  if (discriminant >= 0.0) {
    double root = std::sqrt(discriminant);
    SetRoot(roots[0], (root - p) / 2.0, 0.0);
    SetRoot(roots[1], (-p - root) / 2.0, 0.0);
  } else {
    double imaginary = std::sqrt(-discriminant) / 2.0;
    SetRoot(roots[0], -p / 2.0, imaginary);
    SetRoot(roots[1], -p / 2.0, -imaginary);
  }
}

void SolveCubic(double a, double b, double c, double d, double roots[3][2]) {
  if (a == 0.0) {
    SolveQuadratic(b, c, d, roots);
    SetNoRoot(roots[2]);
    return;
  }
  double k1 = b / a;
  double k2 = c / a;
  double k3 = d / a;
  if (k3 == 0.0) {
    // x (x^2 + k1 x + k2)
    SetRoot(roots[0], 0.0, 0.0);
    double discriminant = k1 * k1 - 4.0 * k2;
    if (discriminant >= 0.0) {
      double root = std::sqrt(discriminant);
      SetRoot(roots[1], (root - k1) / 2.0, 0.0);
      SetRoot(roots[2], (-k1 - root) / 2.0, 0.0);
    } else {
      double imaginary = std::sqrt(-discriminant) / 2.0;
      SetRoot(roots[1], -k1 / 2.0, imaginary);
      SetRoot(roots[2], -k1 / 2.0, -imaginary);
    }
    return;
  }
  double q = (3.0 * k2 - k1 * k1) / 9.0;
  double r = (2.0 * k1 * k1 * k1 - 9.0 * k1 * k2 + 27.0 * k3) / 54.0;
  double discriminant = r * r + q * q * q;
  double t[3];
  double imaginary = 0.0;
  if (std::fabs(discriminant) <= ROOT_TOLERANCE) {
    // A double root.
    double s = std::cbrt(-r);
    t[0] = 2.0 * s;
    t[1] = t[2] = -s;
  } else if (discriminant < 0.0) {
    // Three real roots. Rounding can put the cosine just beyond +-1 near a
    // double root, where acos would give NaN.
    double cosine = std::clamp(-r / std::sqrt(-q * q * q), -1.0, 1.0);
    double third = std::acos(cosine) / 3.0;
    double scale = 2.0 * std::sqrt(-q);
    t[0] = scale * std::cos(third);
    t[1] = -scale * std::cos(third + PI_THIRD);
    t[2] = -scale * std::cos(third - PI_THIRD);
  } else {
    // One real root and a complex pair.
    double s = std::sqrt(discriminant);
    double u = std::cbrt(s - r);
    double v = std::cbrt(-r - s);
    t[0] = u + v;
    t[1] = t[2] = -(u + v) / 2.0;
    imaginary = std::sqrt(3.0) / 2.0 * (u - v);
  }
  double shift = k1 / 3.0;
  SetRoot(roots[0], t[0] - shift, 0.0);
  SetRoot(roots[1], t[1] - shift, imaginary);
  SetRoot(roots[2], t[2] - shift, -imaginary);
}

void SolveQuartic(double a, double b, double c, double d, double e, double roots[4][2]) {
  if (a == 0.0) {
    SolveCubic(b, c, d, e, roots);
    SetNoRoot(roots[3]);
    return;
  }
  double k1 = b / a;
  double k2 = c / a;
  double k3 = d / a;
  double k4 = e / a;
  // Depressed quartic x^4 + p x^2 + q x + r.
  double p = k2 - 3.0 * k1 * k1 / 8.0;
  double q = k1 * k1 * k1 / 8.0 - k1 * k2 / 2.0 + k3;
  double r = k4 - k1 * k3 / 4.0 + k1 * k1 * k2 / 16.0 - 3.0 * k1 * k1 * k1 * k1 / 256.0;

  double resolvent[3][2];
  SolveCubic(1.0, -p / 2.0, -r, (4.0 * p * r - q * q) / 8.0, resolvent);
  double y = resolvent[0][0];

  double w = 2.0 * y - p;
  Complex s = SquareRoot(Complex(w, 0.0));
  Complex t = SquareRoot(Complex(y * y - r, 0.0));
  Complex v1 = SquareRoot(w - 4.0 * (y + t));
  Complex v2 = SquareRoot(w - 4.0 * (y - t));
  double shift = k1 / 4.0;

  FerrariSet(s, v1, v2, shift, roots);
  double firstResidual = FerrariResidual(roots, k1, k2, k3, k4);
  if (firstResidual <= ROOT_TOLERANCE) return;

  double second[4][2];
  FerrariSet(-s, v1, v2, shift, second);
  double secondResidual = FerrariResidual(second, k1, k2, k3, k4);
  if (secondResidual <= ROOT_TOLERANCE || secondResidual < firstResidual) {
    for (int n = 0; n < 4; ++n) SetRoot(roots[n], second[n][0], second[n][1]);
  }
}
