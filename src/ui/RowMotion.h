#pragma once

#include <QRect>

#include <unordered_map>
#include <vector>

class QWidget;

namespace tolvo {

// The names of a row's running glide and fade (QPropertyAnimation children of the row).
inline constexpr char rowSlideName[] = "rowSlide";
inline constexpr char rowFadeName[] = "rowFade";

// Whether a row that stood at `from` glides to `to`: only a row that was placed, keeps its size
// and changes place. Anything else simply stands at its new place.
bool rowGlides(const QRect& from, const QRect& to);

// Puts `row` at `to`: when `animated` (and panel animations are on, the row is shown and
// `rowGlides`), it glides there from `from` with the short ease that stands in for a spring;
// otherwise it is placed at once. A glide under way is replaced.
void slideRow(QWidget& row, const QRect& from, const QRect& to, bool animated);

// The motion of a list whose rows a layout places, when rows are added, taken out or reordered:
//
//     ListRowMotion motion;
//     motion.note(rows);            // before the change
//     … insert, remove, reorder …
//     motion.settle(content, rows, animated);
//
// `settle` lays the content out at once and brings every row to its new place: a row noted
// before glides from where it stood, a new one fades in. With `animated` false (or panel
// animations off, as in tests) every row stands at its new place at once.
class ListRowMotion {
public:
    template <class Rows>
    void note(const Rows& rows)
    {
        for (QWidget* row : rows)
            noteRow(row);
    }
    void noteRow(QWidget* row);

    template <class Rows>
    void settle(QWidget& content, const Rows& rows, bool animated) const
    {
        settleRows(content, std::vector<QWidget*>(rows.begin(), rows.end()), animated);
    }
    void settleRows(QWidget& content, const std::vector<QWidget*>& rows, bool animated) const;

private:
    std::unordered_map<const QWidget*, QRect> m_places;
};

// A row taken out of its list (and out of its layout): it fades out where it stood and is then
// deleted; at once when not `animated`, when panel animations are off or the row is hidden, and
// when it holds the keyboard focus.
void retireRow(QWidget& row, bool animated);

} // namespace tolvo
