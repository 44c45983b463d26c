#!/usr/bin/env python3
"""Writes app/lens_tables.cpp: the sine and semicircle profiles of the lens routines.

Each table has 1025 entries (k = 0..1024). An entry is the exact value rounded to 6 decimal
places (half up), then stored as the nearest 32-bit float (ties to even). Both roundings are done
here in exact arithmetic, and the floats are written as hexadecimal literals, so the compiler has
nothing left to round.

Usage: tools/lens_tables.py [output]   (default: app/lens_tables.cpp beside this folder)
"""

import decimal
import math
import pathlib
import sys
from fractions import Fraction

ENTRIES = 1025
SCALE = 10**6  # six decimal places

decimal.getcontext().prec = 60


def pi_decimal():
    """pi to the context precision (Machin's formula)."""

    def arctan_inverse(x):
        x = decimal.Decimal(x)
        power = 1 / x
        total = power
        x_squared = x * x
        n = 1
        sign = -1
        eps = decimal.Decimal(10) ** -(decimal.getcontext().prec + 2)
        while True:
            power /= x_squared
            term = power / (2 * n + 1)
            if term < eps:
                return total
            total += sign * term
            sign = -sign
            n += 1

    return 16 * arctan_inverse(5) - 4 * arctan_inverse(239)


PI = pi_decimal()


def sin_decimal(x):
    """sin(x) by its Taylor series, for 0 <= x <= pi."""
    total = decimal.Decimal(0)
    term = x
    n = 1
    eps = decimal.Decimal(10) ** -(decimal.getcontext().prec + 2)
    while abs(term) > eps:
        total += term
        term = -term * x * x / ((n + 1) * (n + 2))
        n += 2
    return total


def round_half_up(value):
    """value (a Decimal >= 0) rounded to an integer; refuses values too close to a tie to tell."""
    floor = int(value)
    fraction = value - floor
    if abs(fraction - decimal.Decimal("0.5")) < decimal.Decimal(10) ** -40:
        raise SystemExit(f"tie too close to call: {value}")
    return floor + (1 if fraction > decimal.Decimal("0.5") else 0)


def sine_scaled(k):
    """sin(k pi / 1024) in millionths, rounded."""
    if k in (0, 1024):
        return 0
    return round_half_up(sin_decimal(PI * k / 1024) * SCALE)


def semicircle_scaled(k):
    """sqrt(1 - ((k - 512) / 512)^2) = sqrt(k (1024 - k)) / 512 in millionths, rounded.

    Twice the scaled value is sqrt(k (1024 - k) 10^12 / 65536); its floor f is exact in integers,
    and the value rounded half up is (f + 1) // 2 (an exact odd f would be a tie).
    """
    n = k * (1024 - k) * SCALE * SCALE
    twice_floor = math.isqrt(n // 65536)
    if twice_floor % 2 == 1 and twice_floor * twice_floor * 65536 == n:
        raise SystemExit(f"semicircle entry {k} is a tie")
    return (twice_floor + 1) // 2


def nearest_float(q):
    """The 32-bit float nearest to the fraction q >= 0 (ties to even), as a Python float."""
    if q == 0:
        return 0.0
    exponent = q.numerator.bit_length() - q.denominator.bit_length()
    if Fraction(2) ** exponent > q:
        exponent -= 1
    # q = m * 2^(exponent - 23) with 2^23 <= m < 2^24 before rounding (normal range only).
    scaled = q / Fraction(2) ** (exponent - 23)
    mantissa = scaled.numerator // scaled.denominator
    rest = scaled - mantissa
    if rest > Fraction(1, 2) or (rest == Fraction(1, 2) and mantissa % 2 == 1):
        mantissa += 1
    return math.ldexp(mantissa, exponent - 23)


def float_literal(value):
    if value == 0.0:
        return "0x0p+0f"
    mantissa, exponent = value.hex().split("p")
    return mantissa.rstrip("0").rstrip(".") + "p" + exponent + "f"


def table_lines(name, scaled_of, what):
    lines = [f"// {what}", f"constexpr std::array<float, LENS_TABLE_ENTRIES> {name} = {{"]
    for k in range(ENTRIES):
        scaled = scaled_of(k)
        value = nearest_float(Fraction(scaled, SCALE))
        decimal_text = f"{scaled // SCALE}.{scaled % SCALE:06d}"
        lines.append(f"    {float_literal(value)},  // {k}: {decimal_text}")
    lines.append("};")
    return lines


def main():
    here = pathlib.Path(__file__).resolve().parent
    output = pathlib.Path(sys.argv[1]) if len(sys.argv) > 1 else here.parent / "app" / "lens_tables.cpp"
    lines = [
        "// The lens profiles: sin(k pi / 1024) and sqrt(1 - ((k - 512) / 512)^2) for k = 0..1024,",
        "// each rounded to 6 decimals and stored as the nearest float.",
        "// Written by tools/lens_tables.py; do not edit by hand.",
        '#include "app/lens_tables.h"',
        "",
    ]
    lines += table_lines("sine_table", sine_scaled, "sin(k pi / 1024)")
    lines.append("")
    lines += table_lines("semicircle_table", semicircle_scaled, "sqrt(1 - ((k - 512) / 512)^2)")
    lines += [
        "",
        "// The entries the lens geometry is checked against, as the compiler reads the decimals.",
        "static_assert(sine_table[1] == 0.003068f);",
        "static_assert(sine_table[512] == 1.0f && sine_table[0] == 0.0f && sine_table[1024] == 0.0f);",
        "static_assert(semicircle_table[1] == 0.062469f);",
        "static_assert(semicircle_table[2] == 0.088302f);",
        "static_assert(semicircle_table[3] == 0.108094f);",
        "static_assert(semicircle_table[512] == 1.0f && semicircle_table[1024] == 0.0f);",
        "",
    ]
    output.write_text("\n".join(lines))


if __name__ == "__main__":
    main()
