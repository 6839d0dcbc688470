/*
 * Reads the cells of one typed row, keeping the stored value where a cell's text was not changed
 * and passing other texts to TypedInput. Every failed check goes through accept, which fills the
 * caller's refusal and makes the reading answer false.
 */
#include "sheets/TypedRow.h"

#include <algorithm>

bool TypedRow::unchanged(int16_t column) const {
    // A new row has no shown texts, so all its cells count as changed and are checked.
    return shown != nullptr && typed[column].equals(shown[column]) == 1;
}

bool TypedRow::accept(TypedInput::Problem problem, int16_t column, long largest) {
    if (problem == TypedInput::Problem::none) return true;
    refused = TypedInput::refusal(problem, column, headerSlots[column], largest);
    return false;
}

bool TypedRow::date(int16_t column, const Date& stored, Date& value) {
    if (unchanged(column)) {
        value = stored;
        return true;
    }
    return accept(TypedInput::date(typed[column].data(), value), column);
}

bool TypedRow::amount(int16_t column, bool allowSign, double stored, double& value) {
    if (unchanged(column)) {
        value = stored;
        return true;
    }
    return accept(TypedInput::amount(typed[column].data(), allowSign, value), column);
}

bool TypedRow::wholeNumber(int16_t column, long largest, long stored, long& value) {
    if (unchanged(column)) {
        value = stored;
        return true;
    }
    return accept(TypedInput::wholeNumber(typed[column].data(), largest, value), column, largest);
}

bool TypedRow::inOrOut(int16_t inColumn, int16_t outColumn, Both both, double stored,
                       double& value) {
    // One signed amount stands behind both cells, so it can be kept only when neither changed.
    if (unchanged(inColumn) && unchanged(outColumn)) {
        value = stored;
        return true;
    }
    // Checked from left to right, so that the first cell at fault is named.
    double amounts[2] = {0.0, 0.0};
    // With `in` at column 4 and `out` at 3, the columns are {3, 4} and `out` is read into
    // amounts[0]; the lines after the loop undo this ordering.
    const int16_t columns[2] = {std::min(inColumn, outColumn), std::max(inColumn, outColumn)};
    for (int k = 0; k < 2; ++k) {
        const TypedInput::Problem problem =
            TypedInput::amount(typed[columns[k]].data(), false, amounts[k]);
        if (!accept(problem, columns[k])) return false;
    }
    const double in = amounts[inColumn < outColumn ? 0 : 1];
    const double out = amounts[inColumn < outColumn ? 1 : 0];
    if (in != 0.0 && out != 0.0 && both == Both::refused) {
        // Either could be the one meant: booking one would drop the other unseen.
        accept(TypedInput::Problem::bothAmounts, columns[1]);
        return false;
    }
    if (both == Both::outWins) {
        value = out != 0.0 ? -out : in;
    } else {
        value = in != 0.0 ? in : -out;
    }
    // Neither books a plain 0, not -0.
    if (value == 0.0) value = 0.0;
    // Negating an empty `out` gives -0.0, which compares equal to 0.0 and is replaced here.
    return true;
}
