#pragma once
// A report's columns as data: each column its head, its place on the line,
// its alignment and how its value is written, in one table from which the
// head line, every line of the report and the CSV all come.
//
// One column of a layout is the name: it takes the room the others leave,
// and never less than NAME_ROOM. Where the options ask for more than an
// 80-column line holds, the last groups of columns (the long path, the sun)
// go to a second line under the first, right-aligned as the first line's
// numbers are, with a second line of heads over them.

#include <algorithm>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "base/text_columns.h"
#include "console/console.h"

namespace beamheading {

inline constexpr int REPORT_WIDTH = 80;
/// The least room a report gives the name of a place or an entity.
inline constexpr int NAME_ROOM = 14;

enum class Align { Left, Right };

/// What a column does with a value wider than its room: a name of the table
/// pushes the rest of the line to the next one (as the listing does); a text
/// of the country file or the command line is cut, "." as its last.
enum class Overflow { Push, Cut };

/// What a column's text is, for its measure: text of any kind (its columns
/// counted), ASCII (a column a byte), or text as it stands in a data file,
/// which the layout checks as it measures it and shows with every control
/// character as "?".
enum class CellText { Measured, Ascii, FromFile };

template <typename Row>
struct Column {
    std::string_view head;
    int gap = 0;    // blanks before the column
    int width = 0;  // 0: the name, which takes the room the others leave
    Align align = Align::Left;
    Overflow overflow = Overflow::Push;
    int group = 0;  // the columns of one group go to the second line together
    std::function<void(std::string& out, const Row& row)> text;
    CellText kind = CellText::Measured;
};

/// A CSV column: its name in the header and its field, as it goes into the file.
template <typename Row>
struct CsvColumn {
    std::string_view name;
    std::function<void(std::string& out, const Row& row)> field;
};

/// The columns placed on one or two lines of 80.
template <typename Row>
class ReportLayout {
public:
    explicit ReportLayout(std::vector<Column<Row>> columns) : columns_(std::move(columns)) { place(); }

    /// The line of heads, and a second one over the second line's columns.
    void writeHeads(Console& console) const {
        for (int line = 0; line < lines(); ++line) {
            for (std::size_t i = 0; i < columns_.size(); ++i) {
                if (lineOf_[i] == line) writeCell(console, i, columns_[i].head, columnsOf(columns_[i].head));
            }
            endLine(console, OutputTarget::Screen);
        }
    }

    void writeRow(Console& console, const Row& row) const {
        std::string& value = value_;
        for (int line = 0; line < lines(); ++line) {
            // The second line's columns are the last ones.
            const std::size_t from = line == 0 ? 0 : secondFrom_;
            const std::size_t to = line == 0 ? secondFrom_ : columns_.size();
            for (std::size_t i = from; i < to; ++i) {
                value.clear();
                columns_[i].text(value, row);
                // An empty cell writes nothing: the next one goes to its own
                // place, and a line never ends in blanks.
                if (value.empty()) continue;
                // Measured first: the measure may make its controls "?".
                const int columns = measured(columns_[i].kind, value);
                writeCell(console, i, value, columns);
            }
            endLine(console, OutputTarget::Screen);
        }
    }

    int lines() const { return secondLine_ ? 2 : 1; }
    /// The first console column of each column, from 1.
    int startOf(std::size_t column) const { return start_[column]; }

private:
    void place() {
        const std::size_t count = columns_.size();
        lineOf_.assign(count, 0);
        start_.assign(count, 1);
        widths_.resize(count);
        std::size_t name = count;
        for (std::size_t i = 0; i < count; ++i) {
            if (columns_[i].width == 0) name = i;
        }
        // The last groups after the name go to a second line until the name has its room.
        const auto used = [&](int line) {
            int total = 0;
            for (std::size_t i = 0; i < count; ++i) {
                if (lineOf_[i] == line && i != name) total += columns_[i].gap + columns_[i].width;
            }
            return total;
        };
        const auto nameRoom = [&] { return REPORT_WIDTH - used(0) - (name < count ? columns_[name].gap : 0); };
        for (std::size_t last = count; name < count && nameRoom() < NAME_ROOM && last > name + 1;) {
            const int group = columns_[last - 1].group;
            if (group == 0) break;
            while (last > name + 1 && columns_[last - 1].group == group) lineOf_[--last] = 1;
            secondLine_ = true;
        }
        secondFrom_ = static_cast<std::size_t>(std::find(lineOf_.begin(), lineOf_.end(), 1) - lineOf_.begin());
        for (std::size_t i = 0; i < count; ++i)
            widths_[i] = i == name ? std::max(nameRoom(), NAME_ROOM) : columns_[i].width;
        int at = 1;
        for (std::size_t i = 0; i < count; ++i) {
            if (lineOf_[i] != 0) continue;
            start_[i] = at + columns_[i].gap;
            at = start_[i] + widths_[i];
        }
        at = REPORT_WIDTH + 1 - used(1);
        for (std::size_t i = 0; i < count; ++i) {
            if (lineOf_[i] != 1) continue;
            start_[i] = at + columns_[i].gap;
            at = start_[i] + widths_[i];
        }
    }

    // The columns of a cell's text; a data file's text checked as well, and
    // its control characters made "?" where it has any.
    static int measured(CellText kind, std::string& text) {
        if (kind == CellText::Ascii) return static_cast<int>(text.size());
        if (kind == CellText::FromFile) {
            const int columns = shownColumns(text);
            if (columns >= 0) return columns;
            text = printableText(text);
        }
        return columnsOf(text);
    }

    // Small, for the common case; placeCell for the rest.
    void writeCell(Console& console, std::size_t i, std::string_view text, int columns) const {
        constexpr OutputTarget SCREEN = OutputTarget::Screen;
        const Column<Row>& column = columns_[i];
        // Most cells fit their room, and the line stands at or before their
        // gap: blanks up to where the text starts (a number: ends at the
        // room's end).
        if (detail::columnOf(console, SCREEN) <= start_[i] - column.gap && columns <= widths_[i]) {
            tabTo(console, SCREEN, column.align == Align::Right ? start_[i] + widths_[i] - columns : start_[i]);
            printText(console, SCREEN, text, columns);
            return;
        }
        placeCell(console, i, text, columns);
    }

    void placeCell(Console& console, std::size_t i, std::string_view text, int columns) const {
        constexpr OutputTarget SCREEN = OutputTarget::Screen;
        const Column<Row>& column = columns_[i];
        int& current = detail::columnOf(console, SCREEN);
        // A value that ran past its room keeps its gap from the next; a text
        // that still fits its own room after it (a name after a running number
        // of 100,000) follows it there; else (a long name) the rest goes to
        // the next line.
        const int width = widths_[i];
        const bool fitsAfter = column.align == Align::Left && column.gap > 0 && current > start_[i] &&
                               current + column.gap + columns <= start_[i] + width;
        if ((current > start_[i] - column.gap && column.gap > 0 && current <= start_[i]) || fitsAfter) {
            printAscii(console, SCREEN,
                       std::string_view(BLANKS, std::min(static_cast<std::size_t>(column.gap), MOST_GAP)));
        } else {
            tabTo(console, SCREEN, start_[i]);
        }
        if (column.overflow == Overflow::Cut && columns > width) {
            printText(console, SCREEN, keptOfCut(text, width));
            printAscii(console, SCREEN, ".");
            return;
        }
        const int from = start_[i] + width - columns;
        if (column.align == Align::Right && from > current) tabTo(console, SCREEN, from);
        printText(console, SCREEN, text, columns);
    }

    // The blanks of a gap (a column's gap is a blank or two).
    static constexpr const char BLANKS[] = "                ";
    static constexpr std::size_t MOST_GAP = sizeof BLANKS - 1;

    // Of a text cut to `room`, what is kept before its ".": the characters
    // of its first `room` - 1 columns, never ending in a blank ("5 min" cut
    // is "5.", not "5 .").
    static std::string_view keptOfCut(std::string_view text, int room) {
        std::size_t at = 0;
        for (int shown = 0; at < text.size();) {
            const bool ascii = static_cast<unsigned char>(text[at]) < 0x80;
            const int columns = ascii ? 1 : columnsOfCharacter(text, at);
            if (shown + columns > room - 1) break;
            shown += columns;
            at += ascii ? 1 : std::max<std::size_t>(1, utf8SequenceLength(text, at));
        }
        std::string_view kept = text.substr(0, std::min(at, text.size()));
        while (kept.size() > 1 && kept.back() == ' ') kept.remove_suffix(1);
        return kept;
    }

    std::vector<Column<Row>> columns_;
    std::vector<int> lineOf_;
    std::vector<int> start_;
    std::vector<int> widths_;
    bool secondLine_ = false;
    std::size_t secondFrom_ = 0;  // the first column of the second line (all of them when there is none)
    // A cell's text, kept from row to row so that a long name is no allocation.
    mutable std::string value_;
};

}  // namespace beamheading
