#pragma once
// The simulation's own transcendental functions. The system's math library
// picks different code on different processors, so a shot computed with it
// could end a bit apart on two machines playing one game on-line. These are
// built from + - * / and sqrt only (plus exact power-of-two scaling), so
// every machine gets the same bits. They follow the C library's results for
// the special values (NaN, infinities, zeros) and stay within a few units in
// the last place of the exact result over the whole double range.

namespace det {

double sin(double x);
double cos(double x);
// sin(x) and cos(x) with the bits of det::sin and det::cos, sharing the
// angle's reduction.
void sincos(double x, double& s, double& c);
double atan(double x);
double exp(double x);
double log(double x);
double pow(double x, double y);

}  // namespace det
