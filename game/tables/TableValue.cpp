/*
 * Orders table values for the key maps, first by kind and then by content; equality is derived
 * from the same order.
 */
#include "game/tables/TableValue.h"

#include <cmath>

namespace Tables {

bool TableValue::Less(const TableValue& a, const TableValue& b) {
    if (a.value_.index() != b.value_.index())
        return a.value_.index() < b.value_.index();
    if (a.IsText())
        return a.Text() < b.Text();
    const double x = a.Number(), y = b.Number();
    // Plain < is false both ways for nan, which would make it equal to every number and break the
    // map's order.
    if (std::isnan(x) || std::isnan(y))
        return std::isnan(x) && !std::isnan(y);
    return x < y;
}

}  // namespace Tables
