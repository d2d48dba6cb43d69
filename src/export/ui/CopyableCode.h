#pragma once

#include "platform/clock/Clock.h"

#include <QWidget>

#include <memory>
#include <vector>

class QTextEdit;

namespace tolvo {

class PanelIconButton;

// A snippet to paste elsewhere: the code in a monospaced, selectable text that wraps anywhere (it
// grows downwards, never cuts), beside a button that copies it. After a press the button reads
// "Copied" with a checkmark for 1.5 seconds.
class CopyableCode : public QWidget {
    Q_OBJECT

public:
    static constexpr std::chrono::milliseconds copiedDuration { 1500 };

    explicit CopyableCode(QString code = {}, std::shared_ptr<Clock> clock = Clock::steady(), QWidget* parent = nullptr);
    ~CopyableCode() override;

    const QString& code() const { return m_code; }
    void setCode(const QString& code);
    bool isCopied() const { return m_copied; }

    // Puts exactly the code on the clipboard as plain text and shows "Copied".
    void copyToPasteboard();

    PanelIconButton* copyButton() const { return m_button; }
    QTextEdit* codeView() const { return m_view; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void setCopied(bool copied);

    QString m_code;
    bool m_copied = false;
    std::shared_ptr<Clock> m_clock;
    // One pending reset per press; the first to fall due turns the label back.
    std::vector<std::unique_ptr<ClockTimer>> m_resets;
    std::size_t m_resetsDone = 0;
    QTextEdit* m_view;
    PanelIconButton* m_button;
};

} // namespace tolvo
