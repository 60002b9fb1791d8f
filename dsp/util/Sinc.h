#pragma once

// sin(x)/x, and exactly 1.0 where |x| < 1e-14 so that x = 0 is defined.
double Sinc(double x);
