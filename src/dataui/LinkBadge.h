#pragma once

#include "ui/OneLineLabel.h"

#include <QWidget>

#include <functional>
#include <optional>
#include <string>

class QLabel;

namespace tolvo {

class PanelSmallButton;
class SymbolView;

// A framed card that tells where a link points and whether it works: a symbol, a title line, a
// detail line, an optional message, and the buttons to change or remove the link. It changes
// nothing itself: the buttons run the actions they are given.
class LinkBadge : public QWidget {
public:
    enum class Severity { fine, note, warning };

    struct Content {
        std::string title;
        std::string detail; // no detail line when empty
        std::optional<std::string> message;
        Severity severity = Severity::fine;
        // The part of `detail` shortened first when the line is too narrow (a row's title beside
        // " · scene row"); the whole line is cut at its end when empty.
        TextPart detailName;
        // The part of `title` shortened first when the line is too narrow (a collection's name
        // before its field's); the whole line is cut at its end when empty.
        TextPart titleName;

        friend bool operator==(const Content&, const Content&) = default;
    };

    // Without `onChange` there is no "Change" button.
    LinkBadge(std::function<void()> onChange, std::function<void()> onUnlink, QWidget* parent = nullptr);

    void setContent(const Content& content);
    const Content& content() const { return m_content; }

    OneLineLabel* titleLabel() const { return m_title; }
    OneLineLabel* detailLabel() const { return m_detail; }
    QLabel* messageLabel() const { return m_message; }
    SymbolView* symbol() const { return m_symbol; }
    PanelSmallButton* changeButton() const { return m_change; }
    PanelSmallButton* unlinkButton() const { return m_unlink; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void applyColors();

    Content m_content;
    SymbolView* m_symbol;
    OneLineLabel* m_title;
    OneLineLabel* m_detail;
    QLabel* m_message;
    PanelSmallButton* m_change = nullptr;
    PanelSmallButton* m_unlink;
};

} // namespace tolvo
