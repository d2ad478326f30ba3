#pragma once

#include <QString>
#include <optional>

namespace Quillstar {

// Number fields hold text (the AI settings form, the measurement editors).
// These are the rules for reading a typed amount and for showing a stored
// one, the same whatever the desktop's language: a point is the only decimal
// separator.
namespace FormNumber {

// Whether the whole text is a number for the C library's conversion: not
// empty, no white space in front, and every character consumed. Exponents,
// hexadecimal, "inf" and "nan" read as numbers (callers judge the values);
// "1,5", " 5" and "5 " do not.
std::optional<double> parse(const QString& text);

// A field's value: nothing for an empty field, the number, or `invalid`.
struct Field {
    bool invalid = false;
    std::optional<double> value;
};
Field field(const QString& text);

// The shortest text that reads back as the same number. Whole numbers keep
// one decimal ("20.0"); very small and very large magnitudes are written with
// an exponent of at least two digits ("1e-05", "1e+16").
QString text(double value);
// The text of a stored value; empty when there is none.
QString text(const std::optional<double>& value);

} // namespace FormNumber

} // namespace Quillstar
